/*
 * Turns a macro's text into console rows. The text is split at LF and each piece is cleaned on its
 * own; the tail version only finds where to start, then uses the same split.
 */
#include "platform/rexxio/lines.h"

#include "platform/rexxio/rexxio.h"

namespace rexxio::detail {

namespace {

char shown(char c) {
  // Unsigned, or bytes from 0x80 up could compare below 0x20.
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7f ? '?' : c;
}

std::string display_line(std::string_view line) {
  std::string out;
  const bool cut = line.size() > max_line_length;
  out.reserve(cut ? max_line_length + std::char_traits<char>::length(cut_mark) : line.size());
  for (char c : line.substr(0, max_line_length))
    if (c != '\r') out += shown(c);
  if (cut) out += cut_mark;
  return out;
}

}  // namespace

std::vector<std::string> display_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    // Empty text still gives one empty row, and so does a final LF.
    lines.push_back(display_line(text.substr(0, end)));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::vector<std::string> last_display_lines(std::string_view text, std::size_t count) {
  if (count == 0) return {};
  std::size_t start = text.size();
  // Backwards: "a\nb\nc" with count 2 stops at the first LF, leaving "b\nc".
  for (std::size_t seen = 0; start > 0; --start)
    if (text[start - 1] == '\n' && ++seen == count) break;
  return display_lines(text.substr(start));
}

}  // namespace rexxio::detail
