// The interpreter's storage: tokenized images, long results, long answers to
// its reads. Neither call sets up an interpreter on the calling thread.
#include "platform/rexx/regina.h"
#include "platform/rexx/rexx.h"

namespace os2 {

PVOID RexxAllocateMemory(ULONG size) { return rexx::regina::allocate(size); }

APIRET RexxFreeMemory(PVOID storage) { return rexx::regina::free_memory(storage); }

void release_tokenized(PRXSTRING instore) {
  if (instore == nullptr) return;
  if (instore[1].strptr != nullptr) rexx::regina::free_memory(instore[1].strptr);
  instore[1] = {0, nullptr};
}

}  // namespace os2
