/*
 * Writes the kept state as lines of text and reads it back. Escaping keeps line breaks out of
 * register texts, so parse_state can split at each newline and give one line at a time to
 * read_item. That function changes the saved state only when the line is valid and new, and
 * answers with a fault text for a bad or repeated one. The first fault is kept and reading goes
 * on, except after a wrong first line, which ends it at once.
 */
#include "macro/state_format.h"

#include <charconv>

#include "macro/key_set.h"
#include "macro/state.h"

namespace macro {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";
constexpr std::string_view form_names[] = {"scientific", "engineering"};
constexpr std::size_t max_precision_digits = precision_size - 1;  // what the precision text holds

// A backslash is not asked about here, since escape_text deals with it first.
bool needs_escape(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c < 0x20 || c >= 0x7F) return true;
  return c == ' ' && (at == 0 || at + 1 == text.size());
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A decimal number of at most `digits` digits, nothing else.
std::optional<long> read_number(std::string_view text, std::size_t digits) {
  if (text.empty() || text.size() > digits) return std::nullopt;
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars itself accepts a '-', hence the sign test. Leading zeros pass: "07" reads as 7.
  if (ec != std::errc{} || end != text.data() + text.size() || text[0] == '-' || text[0] == '+')
    return std::nullopt;
  return value;
}

bool all_digits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The items met so far: a repeated one is a fault.
struct Seen {
  bool precision = false;
  bool form = false;
  std::array<bool, register_count> registers{};
  bool key_set = false;
};

// One line's item into `saved`; the fault, or empty when it read well.
std::string read_item(std::string_view line, SavedState& saved, Seen& seen) {
  const std::size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  if (word == "precision") {
    if (rest.empty() || rest.size() > max_precision_digits || !all_digits(rest))
      return "a precision that is not a whole number";
    // The item is marked as seen after the checks, so a bad line does not block a good one later,
    // and of two good ones the first stays.
    if (seen.precision) return "a second precision";
    seen.precision = true;
    saved.precision = std::string(rest);
    return {};
  }
  if (word == "form") {
    int form = -1;
    for (int i = 0; i < 2; ++i)
      if (rest == form_names[i]) form = i;
    if (form < 0) return "a form that is neither scientific nor engineering";
    if (seen.form) return "a second form";
    seen.form = true;
    saved.form = form;
    return {};
  }
  if (word == "register") {
    // For "7 12.5" second is 1, the number 7 goes to index 6 and the text is "12.5"; later blanks
    // belong to the text.
    const std::size_t second = rest.find(' ');
    const std::optional<long> number = read_number(rest.substr(0, second), 2);
    if (!number || !register_number_valid(*number)) return "a register number that is not 1 to 50";
    // A blank with nothing after it is a valid empty text; only a missing blank is a fault.
    if (second == std::string_view::npos) return "a register without a text";
    std::optional<std::string> text = unescape_text(rest.substr(second + 1));
    if (!text) return "a register text with a bad escape";
    const auto index = static_cast<std::size_t>(*number - 1);
    if (seen.registers[index]) return "register " + std::to_string(*number) + " a second time";
    seen.registers[index] = true;
    saved.registers[index] = std::move(*text);
    return {};
  }
  if (word == "set") {
    if (!set_name_valid(rest)) return "a key set name that is not a plain folder name";
    if (seen.key_set) return "a second key set";
    seen.key_set = true;
    // Stored as empty, the default set gets no line when the state is written again.
    saved.key_set = rest == default_set_name ? std::string() : std::string(rest);
    return {};
  }
  if (word == shell::place_keyword) {
    const std::optional<shell::Place> place = shell::parse_place(rest);
    if (!place) return "a position that is not a screen size and two whole numbers";
    for (const shell::Place& p : saved.places)
      if (p.screen == place->screen) return "a second position for the screen " + p.screen;
    // Places beyond the limit are dropped without a fault, and the lines nearest the top are kept.
    if (saved.places.size() < shell::max_places) saved.places.push_back(*place);
    return {};
  }
  return "an unknown item";
}

}  // namespace

std::string escape_text(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '\\') {
      escaped += "\\\\";
    } else if (needs_escape(text, at)) {
      escaped += "\\x";
      // The high half comes first: a newline, byte 10, becomes \x0A.
      escaped += hex_digits[c >> 4];
      escaped += hex_digits[c & 0xF];
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

std::optional<std::string> unescape_text(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      plain += text[at];
      continue;
    }
    if (at + 1 < text.size() && text[at + 1] == '\\') {
      plain += '\\';
      at += 1;
      continue;
    }
    // A full \xHH needs three characters after the backslash: "\x4" has size 3, and 0 + 3 >= 3
    // refuses it.
    if (at + 3 >= text.size() || text[at + 1] != 'x') return std::nullopt;
    const int high = hex_value(text[at + 2]), low = hex_value(text[at + 3]);
    if (high < 0 || low < 0) return std::nullopt;
    plain += static_cast<char>(high * 16 + low);
    at += 3;
  }
  return plain;
}

std::string format_state(const SavedState& saved) {
  std::string text(state_version_line);
  text += "\nprecision " + saved.precision + "\nform " + std::string(form_names[saved.form ? 1 : 0]) + "\n";
  for (const shell::Place& place : saved.places)
    text += std::string(shell::place_keyword) + " " + shell::format_place(place) + "\n";
  for (std::size_t i = 0; i < saved.registers.size(); ++i) {
    const std::optional<std::string>& slot = saved.registers[i];
    // A set but empty register is written, with its line ending in a blank, and so stays distinct
    // from an unset one.
    if (!slot || slot->size() > max_kept_register_length) continue;
    text += "register " + std::to_string(i + 1) + " " + escape_text(*slot) + "\n";
  }
  if (!saved.key_set.empty()) text += "set " + saved.key_set + "\n";
  text += "end\n";
  return text;
}

ParsedState parse_state(std::string_view text) {
  ParsedState parsed;
  auto fault = [&](std::size_t line_number, const std::string& what) {
    if (parsed.damage.empty()) parsed.damage = "line " + std::to_string(line_number) + ": " + what;
  };
  const std::size_t first_end = text.find('\n');
  const std::string_view first = text.substr(0, first_end);
  // The match is exact, so even a trailing blank or carriage return makes the version unknown.
  if (first != state_version_line) {
    parsed.untrusted = true;
    parsed.damage = first.starts_with("tovalin-state ")
                        ? "an unknown version (" + std::string(first) + ")"
                        : std::string(text.empty() ? "empty" : "not a state file");
    return parsed;
  }
  Seen seen;
  bool ended = false;
  std::size_t line_number = 1;
  // Here at stands on the newline before the next line. The loop ends when nothing follows it, and
  // is not entered when the first line has none.
  for (std::size_t at = first_end; at != std::string_view::npos && at + 1 < text.size();) {
    ++line_number;
    const std::size_t start = at + 1;
    at = text.find('\n', start);
    if (at == std::string_view::npos) {
      // A last line without a newline is not read, even if it is "end", as it may be incomplete.
      fault(line_number, "cut short");
      break;
    }
    const std::string_view line = text.substr(start, at - start);
    // Blank lines are counted for the fault's number and allowed after the end too.
    if (line.empty()) continue;
    if (ended) {
      fault(line_number, "an item after the end");
      continue;
    }
    if (line == "end") {
      ended = true;
      continue;
    }
    const std::string what = read_item(line, parsed.saved, seen);
    if (!what.empty()) fault(line_number, what);
  }
  // After an earlier fault this one goes unreported.
  if (!ended) fault(line_number, "cut short: no end line");
  return parsed;
}

}  // namespace macro
