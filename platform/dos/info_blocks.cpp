// DosGetInfoBlocks: the process block is one for the program, the thread block
// one per thread; both live as long as what they describe.
#include <unistd.h>

#include "platform/dos/dos.h"
#include "platform/dos/threads.h"

namespace os2 {

APIRET DosGetInfoBlocks(TIB** tib, PIB** pib) {
  dos::park_if_suspended();
  static PIB process{static_cast<PID>(getpid()), static_cast<PID>(getppid())};
  thread_local TIB thread;
  if (pib != nullptr) *pib = &process;
  if (tib != nullptr) {
    const auto* t = dos::detail::current_thread();
    thread.tib_ordinal = t != nullptr ? t->id : 1;  // threads we did not make count as the first
    *tib = &thread;
  }
  return NO_ERROR;
}

}  // namespace os2
