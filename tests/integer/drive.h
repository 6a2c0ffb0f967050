// Presses keys on the integer engine by their labels, the way the calculator
// window hands them over, and tells what the display shows after each.
#pragma once

#include <string>
#include <string_view>

namespace integer_test {

// Starts afresh (as at WM_INITDLG), then presses the space-separated `keys`
// ("1 2 + 3 Enter"). Returns the display after each key, space-separated,
// with "!" after a display whose key was refused with the alarm.
std::string press_keys(std::string_view keys);

}  // namespace integer_test
