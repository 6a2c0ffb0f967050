// The interpreter's storage: tokenized images, long results, long answers to
// its reads. Neither call sets up an interpreter on the calling thread.
// DosFreeMem is declared with the other control program calls but lives here:
// the only storage the programs free with it is the interpreter's, and this
// keeps the dos library free of the interpreter (rexx needs dos, not back).
#include "platform/dos/dos.h"
#include "platform/rexx/regina.h"
#include "platform/rexx/rexx.h"

namespace os2 {

PVOID RexxAllocateMemory(ULONG size) { return rexx::regina::allocate(size); }

APIRET RexxFreeMemory(PVOID storage) { return rexx::regina::free_memory(storage); }

APIRET DosFreeMem(PVOID storage) {
  dos::park_if_suspended();
  if (storage == nullptr) return ERROR_INVALID_PARAMETER;
  return RexxFreeMemory(storage);
}

void release_tokenized(PRXSTRING instore) {
  if (instore == nullptr) return;
  if (instore[1].strptr != nullptr) rexx::regina::free_memory(instore[1].strptr);
  instore[1] = {0, nullptr};
}

}  // namespace os2
