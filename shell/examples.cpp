/*
 * Finds the "Example:" lines in a macro's opening comment and splits each into keys and an
 * expected display. parse_examples isolates the comment and walks its lines, counting them as it
 * goes; parse_line takes what follows the tag. A line that breaks the rules is still returned,
 * with `malformed` set and its keys left empty, so the caller can report it by line number.
 */
#include "shell/examples.h"

#include <algorithm>
#include <cctype>

namespace shell {
namespace {

// With "\r" among the blanks, files with CRLF line ends parse the same.
constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kTag = "example:";

std::string_view trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool starts_with_tag(std::string_view s) {
  if (s.size() < kTag.size()) return false;
  // Only the source's letter is lowered, so kTag itself must stay in lower case.
  for (std::size_t i = 0; i < kTag.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != kTag[i]) return false;
  return true;
}

std::vector<std::string> words_of(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while ((i = s.find_first_not_of(kBlanks, i)) != std::string_view::npos) {
    // At the last word find_first_of gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(s.find_first_of(kBlanks, i), s.size());
    words.emplace_back(s.substr(i, end - i));
    i = end;
  }
  return words;
}

bool all_digits(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Example parse_line(int line, std::string_view body) {
  Example example;
  example.line = line;
  example.text = std::string(trim(body));
  std::vector<std::string> words = words_of(body);
  if (words.size() < 2) {
    example.malformed = "an example needs at least one key and the display it leads to";
    return example;
  }
  // "2 + 3 = 5" gives the display "5" and the keys "2", "+", "3", "="; the display is therefore
  // always a single word.
  example.display = words.back();
  words.pop_back();
  for (const std::string& word : words) {
    // Only a word made wholly of digits is refused: "12" must be written "1 2", while "#12"
    // passes.
    if (word.size() > 1 && all_digits(word)) {
      example.malformed = "'" + word + "' is not one key: type each digit as a word of its own";
      return example;
    }
  }
  example.keys = std::move(words);
  return example;
}

}  // namespace

std::vector<Example> parse_examples(std::string_view source) {
  std::vector<Example> examples;
  const std::size_t open = source.find("/*");
  if (open == std::string_view::npos) return examples;
  // Only blanks may come before the header: a macro starts with its comment.
  if (source.substr(0, open).find_first_not_of(" \t\r\n") != std::string_view::npos) return examples;
  std::size_t close = source.find("*/", open + 2);
  // An unclosed comment runs to the end of the source.
  if (close == std::string_view::npos) close = source.size();
  const std::string_view header = source.substr(open + 2, close - open - 2);
  int line = 1 + static_cast<int>(std::count(source.begin(), source.begin() + static_cast<long>(open), '\n'));
  std::size_t start = 0;
  while (start <= header.size()) {
    const std::size_t end = std::min(header.find('\n', start), header.size());
    std::string_view text = trim(header.substr(start, end - start));
    // A header's lines may start with "*" (and the first with nothing).
    while (!text.empty() && text.front() == '*') text = trim(text.substr(1));
    if (starts_with_tag(text)) examples.push_back(parse_line(line, text.substr(kTag.size())));
    if (end == header.size()) break;
    start = end + 1;
    ++line;
  }
  return examples;
}

}  // namespace shell
