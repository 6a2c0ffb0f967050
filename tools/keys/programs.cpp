// The calculators the key driver can run.
#include "programs/programs.h"
#include "tools/keys/driver.h"

namespace keys {

const shell::Program* find_program(std::string_view name) { return programs::find(name); }

}  // namespace keys
