// DosFreeMem takes back storage the interpreter allocated (a tokenized image,
// a long result); that storage belongs to the interpreter's allocator.
#include "platform/dos/dos.h"
#include "platform/rexx/rexx.h"

namespace os2 {

APIRET DosFreeMem(PVOID storage) {
  dos::park_if_suspended();
  if (storage == nullptr) return ERROR_INVALID_PARAMETER;
  return RexxFreeMemory(storage);
}

}  // namespace os2
