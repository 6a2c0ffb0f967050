// The calculators the key driver can run.
#include <array>
#include <utility>

#include "console/programs.h"
#include "integer/programs.h"
#include "macro/programs.h"
#include "tools/keys/driver.h"

namespace keys {

const shell::Program* find_program(std::string_view name) {
  static const std::array programs{&integer::tovalin_program, &integer::tovalin2_program,
                                   &macro::tovalin4_program, &console::tovalin6_program};
  for (const shell::Program* program : programs)
    if (program->name == name) return program;
  return nullptr;
}

std::string_view macro_suffix(const shell::Program& program) {
  if (&program == &integer::tovalin2_program) return ".TVL";
  if (&program == &macro::tovalin4_program || &program == &console::tovalin6_program) return ".CAL";
  return {};
}

}  // namespace keys
