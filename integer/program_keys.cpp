// One program run through the interpreter, by file name, on the program
// thread while the caller waits: the window does not react until the
// program has ended.
#include "integer/program_keys.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "integer/arithmetic.h"
#include "integer/engine.h"
#include "integer/program_thread.h"
#include "platform/rexx/memory_ceiling.h"
#include "platform/rexx/result_area.h"
#include "platform/rexx/stack_guard.h"
#include "platform/rexx/rexx.h"
#include "shell/tell.h"

namespace integer {

using namespace os2;

namespace {

// The result as one line of text: a control character (a line end in the
// result, say) is written as \xNN so that the message stays on its line.
std::string printable(std::string_view text) {
  std::string line;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      line += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      line += escape;
    }
  }
  return line;
}

}  // namespace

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
  long status = 0;
  bool deep = false, large = false;
  run_on_program_thread([&] {
    status = static_cast<long>(
        RexxStart(2, arguments, file, nullptr, nullptr, RXFUNCTION, nullptr, &return_code, result.offer()));
    deep = rexx::stack_guard::tripped();
    large = rexx::memory_ceiling::exceeded();
  });
  state.entry_length = 0;
  if (large)
    shell::tell(std::string(file) + " used more than its memory ceiling of " +
                std::to_string(rexx::memory_ceiling::ceiling() >> 20) + " MB and was halted; the run failed");
  else if (deep)
    shell::tell(std::string(file) + " recursed too deeply and was halted; the run failed");
  if (deep || large) return std::nullopt;
  // A longer result came back in the interpreter's storage, which the area
  // gives back: it is refused rather than cut.
  if (status != 0 || !result.has_value() || !result.in_place()) return std::nullopt;
  const std::optional<std::int32_t> number = parse32(result.text());
  // A number beyond 32 bits is refused like a failed run, not cut to its low
  // bits; the user learns why from the one line here.
  if (!number)
    shell::tell(std::string(file) + " returned \"" + printable(result.text()) +
                "\", a number outside -2147483648 to 2147483647");
  return number;
}

}  // namespace integer
