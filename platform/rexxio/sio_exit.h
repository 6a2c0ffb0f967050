// The RXSIO exit that REXXCREATEIOWINDOW registers as "PMREXXIO".
#pragma once

#include "platform/rexx/rexx.h"

namespace rexxio::detail {

os2::LONG sio_exit(os2::LONG function, os2::LONG subfunction, os2::PEXIT parameters);

}  // namespace rexxio::detail
