// Arbitrary key streams on the real tovalin4 keypad, headless, with the
// shipped macros and program keys that fail, raise errors, return texts too
// long for the display and DISPLAY long texts. Each input byte is a click on
// one of the 32 keys; with its top bit set the click is only queued, so the
// keys that follow arrive while runs are in progress. Whenever everything has
// settled the state keeps its rules and the display shows the entry.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "macro/programs.h"
#include "macro/registers.h"
#include "macro/state.h"
#include "macro/typeahead.h"
#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "shell/program.h"
#include "tests/fuzz/fixture.h"

namespace {

using namespace os2;

constexpr USHORT key_ids[32] = {257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 268,
                                269, 270, 271, 272, 273, 275, 276, 277, 278, 279, 280,
                                281, 282, 283, 284, 285, 286, 287, 288, 289, 290};
constexpr std::size_t max_keys = 64;

// P1 to P4 replaced: a result too long for the accumulator, a long DISPLAY
// and no value, an interpreter error, and a short loop over both arguments.
constexpr std::pair<const char*, const char*> program_macros[] = {
    {"PROGRAM1.CAL", "return copies(arg(1), 3)\n"},
    {"PROGRAM2.CAL", "'DISPLAY' copies('7', 40)\nreturn\n"},
    {"PROGRAM3.CAL", "return arg(1) / 0\n"},
    {"PROGRAM4.CAL", "s = 0\ndo i = 1 to 200\n  s = s + i\nend\nreturn arg(1) || arg(2) || s\n"},
};

shell::Session session;
HWND client = NULLHANDLE;

void set_up() {
  fuzz::enter_macro_folder();
  for (const auto& [name, text] : program_macros) fuzz::write_file(name, text);
  pm::use_backend(pm::make_headless_backend());
  std::string error;
  if (!shell::start_program(macro::tovalin4_program, session, error)) fuzz::fail(error.c_str());
  client = WinWindowFromID(session.frame, FID_CLIENT);
  pm::run_until_idle(session.hab);
}

void settle_and_check() {
  pm::run_until_idle(session.hab);
  fuzz::require(!macro::state.run_pending, "no run pending once settled");
  fuzz::check_state();
  fuzz::require(pm::text(WinWindowFromID(client, macro::display_id)) == macro::state.entry_buffer,
                "the display shows the entry");
}

// Every input starts from the keypad as it is after start-up.
void start_afresh() {
  macro::init_state();
  macro::clear_registers();
  macro::clear_held_keys();
  macro::show_entry(client);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (set_up(), true);
  (void)ready;
  start_afresh();
  for (std::size_t i = 0; i < size && i < max_keys; ++i) {
    pm::click(WinWindowFromID(client, key_ids[data[i] & 31]), 1);
    if ((data[i] & 0x80) == 0) settle_and_check();
  }
  settle_and_check();
  return 0;
}
