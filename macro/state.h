// The one program-wide record of the macro calculator and the operations on
// its number texts. Numbers are never converted here: every value is a text
// that the macros check and compute with.
//
// Every field is written in state.cpp and nowhere else, through the named
// operations below; every other file reads the record through `state`, a
// const view of it. The one write from outside is the run's answer, which
// the runner thread places in the accumulator (result_target) while the run
// is pending.
//
// Not here: which key does what (dispatch.cpp), the runs (runner.cpp), the
// registers (registers.cpp) and the environment the macros call back into
// (command.cpp, functions.cpp).
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/pm/pm.h"
#include "platform/rexx/rexx.h"
#include "resources/controls.h"

namespace macro {

inline constexpr std::size_t text_buffer_size = 24;
inline constexpr std::size_t max_entry_length = text_buffer_size - 1;
inline constexpr std::size_t max_result_length = 20;
// A whole result a macro tells (RESULT) may be this long; a longer one is
// not taken, and the display text stands for it, as for a macro that tells none.
inline constexpr std::size_t max_whole_length = 4096;
inline constexpr std::size_t precision_size = 20;  // 19 digits and a NUL
inline constexpr int max_typed = 18;               // a '-' after 'E' may make a 19th
inline constexpr os2::USHORT display_id = resources::controls::display_id;

// The text a failed run, a run without a value and an oversized text become;
// the shipped macros also answer it for a result they cannot give.
inline constexpr char error_text[] = "Error";
bool is_error_text(const char* text);

struct State {
  os2::RXSTRING accumulator;
  char accumulator_buffer[text_buffer_size];
  os2::RXSTRING entry;  // the shown number; its length is always its text's
  char entry_buffer[text_buffer_size];
  // An operator took the shown number into the accumulator: it stays shown,
  // but the next operand is empty until a number is typed or loaded.
  bool entry_taken;
  int entry_count;     // characters typed since the entry was loaded or taken
  bool decimal_point;  // '.' typed into the current number
  bool exponent;       // 'E' typed into the current number
  char precision[precision_size];  // CalcPrecision reads it on the runner thread
  std::atomic<int> form;  // 0 scientific, 1 engineering; CalcForm reads it on the runner thread
  os2::USHORT pending_operator;  // the operator key waiting for its second operand; 0: none
  int register_digits_expected;  // a memory key waits for this many register digits
  os2::USHORT memory_key;
  char register_number[2];
  // The number shown when a memory key was pressed, for its macro: a copy of
  // its own, so that the accumulator (a pending operator's left operand) stays.
  os2::RXSTRING memory_value;
  char memory_value_buffer[text_buffer_size];
  // Every digit of the accumulator, of the shown number and of the memory
  // value, when a macro told more than the display's 20 characters (RESULT);
  // empty: the text itself is whole. Main thread only, save that
  // load_entry (DISPLAY, on the runner) empties entry_whole during a run.
  std::string accumulator_whole;
  std::string entry_whole;
  std::string memory_value_whole;
  bool edit_open;  // a macro edit is open: keys are refused until it ends
  // Macro editing; the edit thread reads the index once its editor ends.
  int edit_macro_index;
  os2::TID edit_thread;
  // A run or the P key's check has been queued and its completion message not
  // yet handled. Main thread only: while it is set no key touches the entry,
  // the accumulator or the run request. Set by begin_run, cleared by end_run.
  bool run_pending;
};

// The record, for reading; it is written only through the operations here.
extern const State& state;

void init_state();

// The pending run. A run (or the P key's check) is queued: false, and
// nothing changes, while one is pending already.
bool begin_run();
// Its completion has been handled, whether it went well, failed or was
// halted: the keys may touch the entry and queue the next run.
void end_run();
// The accumulator as an operator's or a program key's run target: the runner
// places the run's answer in it while the run is pending.
os2::RXSTRING* result_target();

// An operator key waits for its second operand; the next operator or "="
// runs it.
void hold_operator(os2::USHORT key);
// No operator waits any more: it ran, a program key took its place, or the
// chain ended in "Error".
void drop_operator();

// A memory key was pressed: the shown number goes to the memory value (the
// accumulator stays, a pending operator's left operand), and two register
// digits are awaited.
void begin_memory_key(os2::USHORT key);
// A register digit for the memory key: true once both are in.
bool type_register_digit(char digit);
// C while the register digits are awaited: the memory key is given up.
void give_up_memory_key();
// The two register digits, the memory macro's first argument.
os2::RXSTRING register_argument();

// The precision the macros read (CalcPrecision): digits the number check
// accepted, or those the state file kept. A text longer than it holds is
// refused (false) and the precision stays.
bool set_precision(std::string_view digits);
// The number form the macros read (CalcForm): 0 scientific, 1 engineering.
void set_form(int form);
void switch_form();

// A macro edit: begun before its thread starts, which then runs on `thread`,
// and over when its completion has been handled (or the thread never started).
void begin_edit(int macro_index);
void edit_runs_on(os2::TID thread);
void end_edit();
// Adds one typed character for a digit, '.', '+/-' or Exp key, or refuses the
// key with the alarm.
void edit_entry(os2::USHORT key);
// Backspace: takes back the last character typed into the current number and
// what it set (the decimal-point or exponent flag); a '0' that '.' or Exp put
// in front counts as typed and goes with the next Backspace. Taking back the
// only character leaves a fresh "0", as if nothing had been typed. With
// nothing typed (a result, a loaded or a taken number shown) the alarm.
void take_back_entry();
// A text longer than the entry holds is shown as "Error" rather than cut.
void load_entry(const os2::RXSTRING& text);
void show_entry(os2::HWND calculator);
void clear_calculator();

// Copies the shown number into the accumulator and starts a new number; the
// pending operator and the display stay, and the entry counts as taken.
void take_entry();
// The second operand a pending operator runs with: the entry, or an empty
// text once the entry was taken and nothing typed or loaded since.
os2::RXSTRING second_operand();

// The accumulator loaded for showing, its every digit with it.
void load_accumulator();
// A run's result has arrived in the accumulator: `whole` is what the macro
// told of it (empty: nothing); an "Error" keeps no digits.
void set_accumulator_whole(std::string whole);
// The shown number after a memory run that told its whole text (MR).
void set_entry_whole(std::string whole);
// Every digit of the accumulator, of the shown number and of the memory
// value, for the macros' arguments: the whole text when one was told, else
// the text itself. The texts stay until the next key changes them.
os2::RXSTRING whole_accumulator();
os2::RXSTRING memory_operand();
std::string_view shown_whole();

// The one way a refused key is reported.
void alarm();

}  // namespace macro
