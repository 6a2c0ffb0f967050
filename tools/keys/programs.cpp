// The calculators the key driver can run.
#include "programs/programs.h"
#include "tools/keys/driver.h"

namespace keys {

const shell::Program* find_program(std::string_view name) { return programs::find(name); }

std::string_view macro_suffix(const shell::Program& program) {
  if (&program == &integer::tovalin2_program) return ".TVL";
  if (&program == &macro::tovalin4_program || &program == &console::tovalin6_program) return ".CAL";
  return {};
}

}  // namespace keys
