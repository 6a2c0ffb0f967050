#include "platform/rexx/source_check.h"

namespace rexx {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";
constexpr std::string_view kLineEnds = "\r\n";

// Past the comment that starts at `at` ("/*"); npos when it never ends.
std::size_t end_of_block_comment(std::string_view s, std::size_t at) {
  int depth = 0;
  while (at + 1 < s.size()) {
    if (s[at] == '/' && s[at + 1] == '*') {
      ++depth;
      at += 2;
    } else if (s[at] == '*' && s[at + 1] == '/') {
      at += 2;
      if (--depth == 0) return at;
    } else {
      ++at;
    }
  }
  return std::string_view::npos;
}

std::size_t end_of_line(std::string_view s, std::size_t at) {
  const std::size_t end = s.find_first_of(kLineEnds, at);
  return end == std::string_view::npos ? s.size() : end;
}

// A comma followed on its line by nothing but blanks and comments continues
// the line: it is no clause, and a source of such commas alone crashes the
// interpreter just as an empty one does.
bool continues_line(std::string_view s, std::size_t at) {
  while (at < s.size() && kLineEnds.find(s[at]) == std::string_view::npos) {
    if (kBlanks.find(s[at]) != std::string_view::npos) {
      ++at;
    } else if (s.substr(at, 2) == "/*") {
      at = end_of_block_comment(s, at);
      if (at == std::string_view::npos) return false;
    } else {
      return s.substr(at, 2) == "--";
    }
  }
  return true;
}

}  // namespace

bool has_clause(std::string_view s) {
  s = s.substr(0, s.find('\0'));
  if (!s.empty() && s.back() == '\x1a') s.remove_suffix(1);
  std::size_t at = s.starts_with("#!") ? end_of_line(s, 0) : 0;
  while (at < s.size()) {
    if (kBlanks.find(s[at]) != std::string_view::npos || s[at] == ';' ||
        (s[at] == ',' && continues_line(s, at + 1))) {
      ++at;
    } else if (s.substr(at, 2) == "/*") {
      at = end_of_block_comment(s, at);
      if (at == std::string_view::npos) return true;
    } else if (s.substr(at, 2) == "--") {
      at = end_of_line(s, at);
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace rexx
