// What a text the macro wrote becomes in the console: one display line per
// line of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rexxio::detail {

// Splits at LF and drops CR; any other control character (NUL included)
// shows as '?', since the view holds one line of plain characters per line;
// a line longer than max_line_length is cut and marked.
std::vector<std::string> display_lines(std::string_view text);
// The last `count` of them only, without the cost of the others: a flood
// keeps no more than the view shows.
std::vector<std::string> last_display_lines(std::string_view text, std::size_t count);

}  // namespace rexxio::detail
