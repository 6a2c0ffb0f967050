// A macro's examples: the lines of its header (its first comment) that read
//
//   Example: 2 + 3 = 5
//
// The words after "Example:" are the keys to press, as the key driver takes
// them (a key's label, one digit per key: "1 2" types 12), and the last
// word is what the display must show after them. A user copies the line to
// the keypad; `PROGRAM --check` runs it. Lines outside the first comment are
// never examples, so a macro's code cannot make one by accident.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct Example {
  int line = 0;                    // 1-based line of the source
  std::string text;                // "2 + 3 = 5", as written
  std::vector<std::string> keys;   // "2", "+", "3", "="
  std::string display;             // "5"
  std::string malformed;           // empty, or why the line is no example
};

// Every "Example:" line of the first comment of `source`, in order; a line
// that cannot be one comes back with `malformed` set.
std::vector<Example> parse_examples(std::string_view source);

}  // namespace shell
