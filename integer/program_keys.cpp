// One program run through the interpreter, by file name, on the calling
// thread: the window does not react until the program has ended.
#include "integer/program_keys.h"

#include <cstdio>
#include <cstring>

#include "integer/engine.h"
#include "platform/rexx/rexx.h"

namespace integer {

using namespace os2;

std::optional<std::int32_t> run_program(PCSZ file) {
  char accumulator[12];
  std::snprintf(accumulator, sizeof accumulator, "%ld", static_cast<long>(state.accumulator));
  RXSTRING arguments[2] = {
      {std::strlen(accumulator), accumulator},
      {static_cast<ULONG>(state.entry_length), state.display},
  };
  RXSTRING result{display_size, state.display};
  SHORT return_code = 0;
  const auto status = static_cast<long>(RexxStart(2, arguments, file, nullptr, nullptr, RXFUNCTION,
                                                  nullptr, &return_code, &result));
  state.entry_length = 0;
  // A result too long for the display comes back in the interpreter's own
  // storage: give that back, and refuse the result rather than cut it.
  const bool elsewhere = result.strptr != nullptr && result.strptr != state.display;
  if (elsewhere) RexxFreeMemory(result.strptr);
  if (status != 0 || result.strptr == nullptr || elsewhere || result.strlength >= display_size)
    return std::nullopt;  // an error, no value, or too long
  state.display[result.strlength] = '\0';
  state.entry_length = static_cast<std::int32_t>(result.strlength);
  return take_entry();
}

}  // namespace integer
