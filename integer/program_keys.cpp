// One program run through the interpreter, by file name, on the calling
// thread: the window does not react until the program has ended.
#include "integer/program_keys.h"

#include <cstdio>
#include <cstring>

#include "integer/engine.h"
#include "platform/rexx/result_area.h"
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
  // The display text is the result area: 19 characters and the NUL fit.
  rexx::ResultArea result(state.display);
  SHORT return_code = 0;
  const auto status = static_cast<long>(RexxStart(2, arguments, file, nullptr, nullptr, RXFUNCTION,
                                                  nullptr, &return_code, result.offer()));
  state.entry_length = 0;
  // A longer result came back in the interpreter's storage, which the area
  // gives back: it is refused rather than cut.
  if (status != 0 || !result.has_value() || !result.in_place()) return std::nullopt;
  state.entry_length = static_cast<std::int32_t>(result.text().size());
  return take_entry();
}

}  // namespace integer
