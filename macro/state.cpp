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

namespace {

// Written only in this file; `state` is the view every other file reads.
State record;

// The entry keys have the same ids in both macro calculators.
using resources::controls::id_of;
constexpr USHORT key_digit_0 = id_of("0", resources::controls::tovalin4);
constexpr USHORT key_digit_9 = id_of("9", resources::controls::tovalin4);
constexpr USHORT key_point = id_of(".", resources::controls::tovalin4);
constexpr USHORT key_sign = id_of("+/-", resources::controls::tovalin4);
constexpr USHORT key_exp = id_of("Exp", resources::controls::tovalin4);

// The value must fit the buffer with its NUL: callers pass "0", "Error" or the entry's own text,
// and the three number buffers are equally large. Setting strptr as well ties the string to the
// record's buffer again.
void set_text(RXSTRING& text, char* buffer, const char* value) {
  const std::size_t length = std::strlen(value);
  std::memcpy(buffer, value, length + 1);
  text.strptr = buffer;
  text.strlength = static_cast<ULONG>(length);
}

// The first character typed overwrites a loaded or taken number, because entry_count is 0 while
// that number still stands in the buffer. The whole digits belonged to the old text and go with
// it.
void append(char c) {
  record.entry_buffer[record.entry_count++] = c;
  record.entry_buffer[record.entry_count] = '\0';
  record.entry.strlength = static_cast<ULONG>(record.entry_count);
  record.entry_taken = false;
  record.entry_whole.clear();
}

// Points into the string without copying, so the result holds until that string is next changed.
RXSTRING over(std::string& text) { return RXSTRING{static_cast<ULONG>(text.size()), text.data()}; }

// '.' and Exp on a fresh number start it with a '0'.
void start_with_zero() {
  // Neither NUL nor length is set here: the append that must follow does both. A fresh '.' thus
  // gives "0." with entry_count 2.
  if (record.entry_count != 0) return;
  record.entry_buffer[0] = '0';
  record.entry_count = 1;
}

void reset_typing() {
  record.entry_count = 0;
  record.decimal_point = false;
  record.exponent = false;
}

}  // namespace

const State& state = record;

void alarm() { WinAlarm(HWND_DESKTOP, WA_ERROR); }

void init_state() {
  set_text(record.accumulator, record.accumulator_buffer, "0");
  reset_typing();
  drop_operator();
  give_up_memory_key();
  set_precision("9");
  set_form(0);
  end_edit();
  end_run();
  record.accumulator_whole.clear();
  record.memory_value_whole.clear();
  load_entry(record.accumulator);
}

bool begin_run() {
  if (record.run_pending) return false;
  record.run_pending = true;
  return true;
}

void end_run() { record.run_pending = false; }

RXSTRING* result_target() { return &record.accumulator; }

void hold_operator(USHORT key) { record.pending_operator = key; }

void drop_operator() { record.pending_operator = 0; }

bool set_precision(std::string_view digits) {
  // The >= leaves room for the NUL: 19 characters pass, 20 are refused. Whether they are digits is
  // not checked here.
  if (digits.size() >= sizeof record.precision) return false;
  std::memcpy(record.precision, digits.data(), digits.size());
  record.precision[digits.size()] = '\0';
  return true;
}

void set_form(int form) { record.form = form; }

void switch_form() { record.form = record.form ? 0 : 1; }

void begin_edit(int macro_index) {
  record.edit_macro_index = macro_index;
  record.edit_open = true;
}

void edit_runs_on(TID thread) { record.edit_thread = thread; }

void end_edit() { record.edit_open = false; }

void edit_entry(USHORT key) {
  if (key == key_sign) {
    // A sign may open a number or its exponent. No length check is needed: 'E' is at most the 18th
    // character, so this '-' is at most the 19th and the 24-byte buffer holds it.
    if (record.entry_count > 0 && record.entry_buffer[record.entry_count - 1] != 'E') return alarm();
    return append('-');
  }
  if (key == key_point) {
    if (record.decimal_point || record.exponent || record.entry_count >= max_typed) return alarm();
    start_with_zero();
    append('.');
    record.decimal_point = true;
    return;
  }
  if (key == key_exp) {
    if (record.exponent || record.entry_count >= max_typed) return alarm();
    start_with_zero();
    append('E');
    record.exponent = true;
    return;
  }
  // Relies on the ids of 0 to 9 being consecutive and ascending. A key that matches no branch is
  // ignored without an alarm.
  if (key >= key_digit_0 && key <= key_digit_9) {
    if (record.entry_count >= max_typed) return alarm();
    return append(static_cast<char>('0' + (key - key_digit_0)));
  }
}

void take_back_entry() {
  if (record.entry_count <= 0) return alarm();
  const char gone = record.entry_buffer[--record.entry_count];
  if (gone == '.') record.decimal_point = false;
  if (gone == 'E') record.exponent = false;
  if (record.entry_count == 0) {
    set_text(record.entry, record.entry_buffer, "0");
    return reset_typing();
  }
  record.entry_buffer[record.entry_count] = '\0';
  record.entry.strlength = static_cast<ULONG>(record.entry_count);
}

void load_entry(const RXSTRING& text) {
  // 24 characters would leave no place for the NUL, so 23 is the most that is taken. A null
  // pointer is accepted with length 0 and gives an empty entry.
  if (text.strlength > max_entry_length || (text.strlength != 0 && text.strptr == nullptr)) {
    set_text(record.entry, record.entry_buffer, error_text);
  } else {
    if (text.strlength != 0) std::memmove(record.entry_buffer, text.strptr, text.strlength);
    record.entry_buffer[text.strlength] = '\0';
    record.entry.strptr = record.entry_buffer;
    record.entry.strlength = text.strlength;
  }
  record.entry_taken = false;
  // Callers that know the whole digits must set them after this call, as load_accumulator does.
  record.entry_whole.clear();
  reset_typing();
}

// The number in the user's decimal mark; the entry itself keeps '.'.
void show_entry(HWND calculator) {
  const std::string shown = shell::shown_number(record.entry_buffer, shell::decimal_mark());
  WinSetWindowText(WinWindowFromID(calculator, display_id), shown.c_str());
  show_settings(calculator);
}

// Precision, form, the memory value and an awaited register number are left as they are.
void clear_calculator() {
  set_text(record.accumulator, record.accumulator_buffer, "0");
  set_text(record.entry, record.entry_buffer, "0");
  record.entry_taken = false;
  record.accumulator_whole.clear();
  record.entry_whole.clear();
  reset_typing();
  drop_operator();
}

namespace {

// The number as shown, also after an earlier take.
void take_shown(RXSTRING& text, char* buffer) {
  set_text(text, buffer, record.entry_buffer);
  reset_typing();
}

}  // namespace

void take_entry() {
  take_shown(record.accumulator, record.accumulator_buffer);
  // take_shown leaves entry_whole alone, so it can still be copied here; a second operator pressed
  // in a row takes the same number again.
  record.accumulator_whole = record.entry_whole;
  record.entry_taken = true;
}

RXSTRING second_operand() {
  // The pointer is not null, so REXX sees an empty argument rather than an omitted one.
  if (record.entry_taken) return RXSTRING{0, record.entry_buffer};
  return record.entry_whole.empty() ? record.entry : over(record.entry_whole);
}

void load_accumulator() {
  load_entry(record.accumulator);
  record.entry_whole = record.accumulator_whole;
}

namespace {

// A told text that could not stand for the number shown is not taken.
bool acceptable_whole(const std::string& whole) {
  if (whole.empty() || whole.size() > max_whole_length) return false;
  // Bytes above 127 can be negative as plain char; the cast keeps them from being taken for
  // control characters.
  for (const char c : whole)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

void set_accumulator_whole(std::string whole) {
  // A whole text equal to the short one is not kept, as it adds nothing: "0.5" told for "0.5"
  // leaves the field empty. Whatever the field held before is replaced in either case.
  const bool keep = !is_error_text(record.accumulator_buffer) && acceptable_whole(whole) &&
                    whole != record.accumulator_buffer;
  record.accumulator_whole = keep ? std::move(whole) : std::string();
}

void set_entry_whole(std::string whole) {
  const bool keep =
      !is_error_text(record.entry_buffer) && acceptable_whole(whole) && whole != record.entry_buffer;
  record.entry_whole = keep ? std::move(whole) : std::string();
}

RXSTRING whole_accumulator() {
  return record.accumulator_whole.empty() ? record.accumulator : over(record.accumulator_whole);
}

RXSTRING memory_operand() {
  return record.memory_value_whole.empty() ? record.memory_value : over(record.memory_value_whole);
}

std::string_view shown_whole() {
  if (!record.entry_whole.empty() && !record.run_pending) return record.entry_whole;
  return record.entry_buffer;
}

bool is_error_text(const char* text) { return std::strcmp(text, error_text) == 0; }

void begin_memory_key(USHORT key) {
  take_shown(record.memory_value, record.memory_value_buffer);
  record.memory_value_whole = record.entry_whole;
  record.memory_key = key;
  record.register_digits_expected = 2;
}

bool type_register_digit(char digit) {
  if (record.register_digits_expected <= 0) return false;
  // The count runs down while the index runs up: for '0' then '7', 2 expected fills index 0 and 1
  // expected fills index 1, which brings the count to 0 and answers true.
  record.register_number[2 - record.register_digits_expected] = digit;
  return --record.register_digits_expected == 0;
}

void give_up_memory_key() { record.register_digits_expected = 0; }

RXSTRING register_argument() {
  // The two characters have no NUL, so the length alone bounds the text.
  static_assert(sizeof record.register_number == 2);
  return RXSTRING{2, record.register_number};
}

}  // namespace macro
