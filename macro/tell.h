// The one way the program tells the user something about itself (a macro
// that cannot be read, a run that failed, a halt that cannot be made): a
// line on standard error, "PROGRAM: LINE", which the log keeps (shell/log.h);
// tovalin6 shows it in its console as well.
#pragma once

#include <string_view>

namespace macro {

// Any thread.
void tell(std::string_view line);

}  // namespace macro
