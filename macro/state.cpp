// The calculator state and number entry. A typed number holds at most 18
// characters (an inserted '0', '-', '.' and 'E' counted); only a '-' typed
// right after 'E' can make a 19th.
#include "macro/state.h"

#include <cstring>
#include <string>

#include "macro/settings_view.h"
#include "shell/decimal_mark.h"

namespace macro {

using namespace os2;

State state;

namespace {

// The entry keys have the same ids in both macro calculators.
using resources::controls::id_of;
constexpr USHORT key_digit_0 = id_of("0", resources::controls::tovalin4);
constexpr USHORT key_digit_9 = id_of("9", resources::controls::tovalin4);
constexpr USHORT key_point = id_of(".", resources::controls::tovalin4);
constexpr USHORT key_sign = id_of("+/-", resources::controls::tovalin4);
constexpr USHORT key_exp = id_of("Exp", resources::controls::tovalin4);

void set_text(RXSTRING& text, char* buffer, const char* value) {
  const std::size_t length = std::strlen(value);
  std::memcpy(buffer, value, length + 1);
  text.strptr = buffer;
  text.strlength = static_cast<ULONG>(length);
}

void append(char c) {
  state.entry_buffer[state.entry_count++] = c;
  state.entry_buffer[state.entry_count] = '\0';
  state.entry.strlength = static_cast<ULONG>(state.entry_count);
  state.entry_taken = false;
  state.entry_whole.clear();
}

RXSTRING over(std::string& text) { return RXSTRING{static_cast<ULONG>(text.size()), text.data()}; }

// '.' and Exp on a fresh number start it with a '0'.
void start_with_zero() {
  if (state.entry_count != 0) return;
  state.entry_buffer[0] = '0';
  state.entry_count = 1;
}

void reset_typing() {
  state.entry_count = 0;
  state.decimal_point = false;
  state.exponent = false;
}

}  // namespace

void alarm() { WinAlarm(HWND_DESKTOP, WA_ERROR); }

void init_state() {
  set_text(state.accumulator, state.accumulator_buffer, "0");
  reset_typing();
  state.pending_operator = 0;
  state.register_digits_expected = 0;
  std::strcpy(state.precision, "9");
  state.form = 0;
  state.edit_open = false;
  state.run_pending = false;
  state.accumulator_whole.clear();
  state.memory_value_whole.clear();
  load_entry(state.accumulator);
}

void edit_entry(USHORT key) {
  if (key == key_sign) {
    if (state.entry_count > 0 && state.entry_buffer[state.entry_count - 1] != 'E') return alarm();
    return append('-');
  }
  if (key == key_point) {
    if (state.decimal_point || state.exponent || state.entry_count >= max_typed) return alarm();
    start_with_zero();
    append('.');
    state.decimal_point = true;
    return;
  }
  if (key == key_exp) {
    if (state.exponent || state.entry_count >= max_typed) return alarm();
    start_with_zero();
    append('E');
    state.exponent = true;
    return;
  }
  if (key >= key_digit_0 && key <= key_digit_9) {
    if (state.entry_count >= max_typed) return alarm();
    return append(static_cast<char>('0' + (key - key_digit_0)));
  }
}

void take_back_entry() {
  if (state.entry_count <= 0) return alarm();
  const char gone = state.entry_buffer[--state.entry_count];
  if (gone == '.') state.decimal_point = false;
  if (gone == 'E') state.exponent = false;
  if (state.entry_count == 0) {
    set_text(state.entry, state.entry_buffer, "0");
    return reset_typing();
  }
  state.entry_buffer[state.entry_count] = '\0';
  state.entry.strlength = static_cast<ULONG>(state.entry_count);
}

void load_entry(const RXSTRING& text) {
  if (text.strlength > max_entry_length || (text.strlength != 0 && text.strptr == nullptr)) {
    set_text(state.entry, state.entry_buffer, error_text);
  } else {
    if (text.strlength != 0) std::memmove(state.entry_buffer, text.strptr, text.strlength);
    state.entry_buffer[text.strlength] = '\0';
    state.entry.strptr = state.entry_buffer;
    state.entry.strlength = text.strlength;
  }
  state.entry_taken = false;
  state.entry_whole.clear();
  reset_typing();
}

// The number in the user's decimal mark; the entry itself keeps '.'.
void show_entry(HWND calculator) {
  const std::string shown = shell::shown_number(state.entry_buffer, shell::decimal_mark());
  WinSetWindowText(WinWindowFromID(calculator, display_id), shown.c_str());
  show_settings(calculator);
}

void clear_calculator() {
  set_text(state.accumulator, state.accumulator_buffer, "0");
  set_text(state.entry, state.entry_buffer, "0");
  state.entry_taken = false;
  state.accumulator_whole.clear();
  state.entry_whole.clear();
  reset_typing();
  state.pending_operator = 0;
}

namespace {

// The number as shown, also after an earlier take.
void take_shown(RXSTRING& text, char* buffer) {
  set_text(text, buffer, state.entry_buffer);
  reset_typing();
}

}  // namespace

void take_entry() {
  take_shown(state.accumulator, state.accumulator_buffer);
  state.accumulator_whole = state.entry_whole;
  state.entry_taken = true;
}

RXSTRING second_operand() {
  if (state.entry_taken) return RXSTRING{0, state.entry_buffer};
  return state.entry_whole.empty() ? state.entry : over(state.entry_whole);
}

void load_accumulator() {
  load_entry(state.accumulator);
  state.entry_whole = state.accumulator_whole;
}

namespace {

// A told text that could not stand for the number shown is not taken.
bool acceptable_whole(const std::string& whole) {
  if (whole.empty() || whole.size() > max_whole_length) return false;
  for (const char c : whole)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

void set_accumulator_whole(std::string whole) {
  const bool keep = !is_error_text(state.accumulator_buffer) && acceptable_whole(whole) &&
                    whole != state.accumulator_buffer;
  state.accumulator_whole = keep ? std::move(whole) : std::string();
}

void set_entry_whole(std::string whole) {
  const bool keep =
      !is_error_text(state.entry_buffer) && acceptable_whole(whole) && whole != state.entry_buffer;
  state.entry_whole = keep ? std::move(whole) : std::string();
}

RXSTRING whole_accumulator() {
  return state.accumulator_whole.empty() ? state.accumulator : over(state.accumulator_whole);
}

RXSTRING memory_operand() {
  return state.memory_value_whole.empty() ? state.memory_value : over(state.memory_value_whole);
}

std::string_view shown_whole() {
  if (!state.entry_whole.empty() && !state.run_pending) return state.entry_whole;
  return state.entry_buffer;
}

bool is_error_text(const char* text) { return std::strcmp(text, error_text) == 0; }

void take_memory_value() {
  take_shown(state.memory_value, state.memory_value_buffer);
  state.memory_value_whole = state.entry_whole;
}

}  // namespace macro
