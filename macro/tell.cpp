#include "macro/tell.h"

#include <cstdio>
#include <string>

#include "macro/variant.h"
#include "shell/log.h"

namespace macro {

// Where standard error is passed to the console already (the program as
// started), the console is not told twice.
void tell(std::string_view line) {
  const std::string_view name = variant().name;
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(line.size()), line.data());
  if (variant().say != nullptr && !shell::stderr_listened()) variant().say(std::string(line).c_str());
}

}  // namespace macro
