#include "shell/tape_shown.h"

#include <algorithm>

#include "shell/decimal_mark.h"

namespace shell::tape {

std::string shown_line(std::string_view line, char mark) {
  if (mark == '.') return std::string(line);
  std::string shown;
  shown.reserve(line.size());
  while (!line.empty()) {
    const std::size_t end = std::min(line.find(' '), line.size());
    shown += shown_number(line.substr(0, end), mark);
    if (end == line.size()) break;
    shown += ' ';
    line.remove_prefix(end + 1);
  }
  return shown;
}

std::string kept_number(std::string_view shown, char mark) {
  if (mark == '.') return std::string(shown);
  std::string kept(shown);
  std::replace(kept.begin(), kept.end(), mark, '.');
  // Only a text that shows as it was shown is a number written with the mark.
  return shown_number(kept, mark) == shown ? kept : std::string(shown);
}

}  // namespace shell::tape
