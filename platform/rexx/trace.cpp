// RexxSetTrace and RexxResetTrace: the interpreter has neither. For now they
// accept the call and do nothing; interactive tracing of the runner thread's
// macros is to be built here over the interpreter's "Trace ?R" start.
#include "platform/rexx/rexx.h"

namespace os2 {

APIRET RexxSetTrace(ULONG /*pid*/, ULONG /*tid*/) { return 0; }

APIRET RexxResetTrace(ULONG /*pid*/, ULONG /*tid*/) { return 0; }

}  // namespace os2
