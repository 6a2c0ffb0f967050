// What a text the macro wrote becomes in the console: one display line per
// line of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rexxio::detail {

// Splits at LF and drops CR; any other control character (NUL included)
// shows as '?', since the view holds one line of plain characters per line;
// a line longer than max_line_length is cut and marked.
std::vector<std::string> display_lines(std::string_view text);

}  // namespace rexxio::detail
