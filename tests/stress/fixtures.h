// The macro files the stress run gives each program: real ones from macros/
// beside fixtures that fail, raise errors, return long results, DISPLAY long
// texts, loop for a while, SET and GET every register, SET, GET and DISPLAY
// in loops, and a number check that issues commands itself.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stress {

using Files = std::vector<std::pair<std::string, std::string>>;

// For tovalin (none), tovalin2 (its two programs) and tovalin4 and tovalin6
// (the 17 macro files).
Files files_for(std::string_view program);

}  // namespace stress
