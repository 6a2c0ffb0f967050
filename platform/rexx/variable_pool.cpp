// RexxVariablePool acts on the macro running on the calling thread.
#include "platform/dos/dos.h"
#include "platform/rexx/regina.h"
#include "platform/rexx/rexx.h"
#include "platform/rexx/thread_setup.h"

namespace os2 {

APIRET RexxVariablePool(PSHVBLOCK request) {
  dos::park_if_suspended();
  rexx::prepare_thread();
  return rexx::regina::variable_pool(request);
}

}  // namespace os2
