// What the program itself gives the console: its own lines, among the
// macros' output, and the run notices, in order with that output.
#include <string>

#include "platform/rexxio/channel.h"
#include "platform/rexxio/rexxio.h"

namespace rexxio {

bool say(std::string_view line) { return detail::channel().write(line, false); }

bool post_run_notice(os2::ULONG msg, os2::MPARAM mp1) { return detail::channel().post(msg, mp1); }

}  // namespace rexxio
