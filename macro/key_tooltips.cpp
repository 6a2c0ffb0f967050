// Macro keys' tooltips from the macro images' sources. The tooltip of
// each image is kept, and worked out again only when its source or its
// verdict changed, so a call after every run costs only comparisons.
#include "macro/key_tooltips.h"

#include <array>

#include "macro/keypad_record.h"
#include "macro/layout.h"
#include "macro/macro_table.h"
#include "macro/tell.h"
#include "macro/variant.h"
#include "platform/pm/keypad.h"

namespace macro {

using namespace os2;

namespace {

constexpr std::string_view blanks = " \t\r\n";

std::string_view trim(std::string_view text) {
  // Once this search finds a character, the one from the end must too, so the length is at least
  // 1: " a\r" has both at 1 and gives "a".
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The comment's text from `at` (just after "/*") to its end or the end.
std::string_view comment_text(std::string_view source, std::size_t at) {
  const std::size_t end = source.find("*/", at);
  return source.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// What the tooltip tells of the image's state: missing, broken or neither.
int tooltip_kind(int index) {
  switch (macro_images[index].state.load()) {
    case ImageState::missing: return 1;
    case ImageState::broken: return 2;
    default: return 0;
  }
}

std::string tooltip_text(int index) {
  const MacroImage& image = macro_images[index];
  const std::string name = macro_names[index];
  // The state is asked before the source: a broken image can still hold a readable header, but its
  // key must announce the error.
  switch (image.state) {
    case ImageState::missing: return name + " is missing or cannot be read: this key gives Error.";
    case ImageState::broken: return name + " has a REXX error: this key gives Error.";
    default: break;
  }
  // A released image has length 0, which gives no header and so the "Runs" text.
  const std::string header = header_line({image.instore[0].strptr, image.instore[0].strlength});
  return header.empty() ? "Runs " + name + "." : header;
}

// Characters, not bytes: a label may be "eˣ" or "Σ+".
std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The first comment of the source, without "/*" and "*/"; empty when the
// source does not start with one.
std::string_view first_comment(std::string_view source) {
  if (source.starts_with("#!")) {
    const std::size_t end = source.find('\n');
    source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
  }
  const std::size_t start = source.find_first_not_of(blanks);
  if (start == std::string_view::npos || source.substr(start, 2) != "/*") return {};
  return comment_text(source, start + 2);
}

// The label the key shows: the macro's, when it is one a key can show.
std::string shown_label(int index, const std::string& label, const std::string& own) {
  if (label.empty()) return own;
  const bool one_word = label.find_first_of(blanks) == std::string::npos;
  if (one_word && characters(label) <= max_label_characters) return label;
  tell(macro_file_of(index) + ": the label '" + label + "' is not one word of at most " +
       std::to_string(max_label_characters) + " characters; the key keeps " + own);
  return own;
}

std::string window_text(HWND window) {
  char text[64]{};
  WinQueryWindowText(window, sizeof text, text);
  return text;
}

}  // namespace

std::string header_label(std::string_view source) {
  constexpr std::string_view keyword = "Label:";
  std::string_view comment = first_comment(source);
  while (!comment.empty()) {
    const std::size_t end = comment.find('\n');
    std::string_view line = trim(comment.substr(0, end));
    if (line.starts_with('*')) line = trim(line.substr(1));
    if (line.starts_with(keyword)) return std::string(trim(line.substr(keyword.size())));
    if (end == std::string_view::npos) break;
    comment.remove_prefix(end + 1);
  }
  return {};
}

std::string header_line(std::string_view source) {
  std::string_view comment = first_comment(source);
  while (!comment.empty()) {
    const std::size_t end = comment.find('\n');
    std::string_view line = trim(comment.substr(0, end));
    if (line.starts_with('*')) line = trim(line.substr(1));
    if (!line.empty()) return std::string(line);
    if (end == std::string_view::npos) break;
    comment.remove_prefix(end + 1);
  }
  return {};
}

void set_macro_key_tooltips(HWND calculator) {
  KeypadRecord* k = keypad_record();
  if (k == nullptr) return;
  std::array<bool, macro_count> changed{};
  // Called at the end of every run, before its result is drawn: a source
  // whose text and verdict stand gives the tooltip and label it gave, so its
  // header is not read again.
  std::array<bool, macro_count> moved{};
  for (int index = 0; index < macro_count; ++index) {
    const KeypadRecord::TooltipSource now{macro_images[index].source_changes, tooltip_kind(index)};
    KeypadRecord::TooltipSource& seen = k->tooltip_sources[index];
    moved[index] = now.source_changes != seen.source_changes || now.kind != seen.kind;
    if (!moved[index]) continue;
    seen = now;
    std::string text = tooltip_text(index);
    changed[index] = text != k->tooltips[index];
    if (changed[index]) k->tooltips[index] = std::move(text);
  }
  for (const KeySpec& key : variant().layout->keys) {
    if (key.macro == no_macro || !moved[key.macro]) continue;
    const HWND window = WinWindowFromID(calculator, key.id);
    // How to reach the macro itself, on the keys whose macro may be edited.
    if (changed[key.macro])
      pm::set_tooltip_with_shortcut(window, key.editable ? k->tooltips[key.macro] + std::string(editing_hint)
                                                         : k->tooltips[key.macro]);
    std::string& own = k->own_labels[key.macro];
    if (own.empty()) own = window_text(window);
    const MacroImage& image = macro_images[key.macro];
    std::string label = header_label({image.instore[0].strptr, image.instore[0].strlength});
    if (label == k->header_labels[key.macro] && !k->header_labels[key.macro].empty()) continue;
    if (label.empty() && k->header_labels[key.macro].empty()) continue;
    const std::string shown = shown_label(key.macro, label, own);
    k->header_labels[key.macro] = std::move(label);
    if (window_text(window) != shown) WinSetWindowText(window, shown.c_str());
  }
}

}  // namespace macro
