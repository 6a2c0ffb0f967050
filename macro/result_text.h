// Whether a macro's result is text the display can show: no NUL byte (the
// display would end there and show a silently shorter number) and valid
// UTF-8 (the display's font draws nothing sensible of other bytes).
#pragma once

#include <string_view>

namespace macro {

// Why `result` is not text ("its result holds a NUL byte", ...), or empty.
std::string_view not_text_reason(std::string_view result);

}  // namespace macro
