// One switch for the calculator window; each case calls a handler named after
// its message. A key's role comes from the program's key table.
#include "integer/calculator.h"

#include <span>

#include "integer/arithmetic.h"
#include "integer/engine.h"
#include "shell/tape_window.h"

namespace integer {
namespace {

using namespace os2;

enum class Role { none, digit, operation, clear };

// Roles by key id, from "0" (257) on.
// clang-format off
constexpr Role pocket_keys[] = {
    Role::digit,     Role::digit,     Role::digit,     Role::digit,     Role::digit,
    Role::digit,     Role::digit,     Role::digit,     Role::digit,     Role::digit,
    Role::none,                                                         // the display
    Role::operation, Role::operation, Role::operation, Role::operation, Role::operation,
    Role::clear,
    Role::operation, Role::operation,                                   // "P1", "P2"
};
// clang-format on
constexpr std::span<const Role> tovalin_keys{pocket_keys, 17};
// Only this view reaches "P1" and "P2" at indexes 17 and 18; the 17-entry one above ends at the
// clear key.
constexpr std::span<const Role> tovalin2_keys{pocket_keys};

// The lower bound is tested first because a smaller id would give a negative index. Id 274 gives
// index 17, which is past the end for tovalin (none) but an operation in tovalin2.
Role role_of(std::span<const Role> keys, USHORT id) {
  return id >= key::digit_0 && id - key::digit_0 < static_cast<int>(keys.size()) ? keys[id - key::digit_0]
                                                                                 : Role::none;
}

void show_display(HWND calculator) {
  WinSetWindowText(WinWindowFromID(calculator, key::display), state.display);
}

// A refused operation sounds the alarm, yet the new key still becomes the pending one: after "6 /
// 0 +" the display shows 6 again and "+" waits.
void press_operation(USHORT id) {
  if (!apply_pending(id)) WinAlarm(HWND_DESKTOP, WA_ERROR);
  // Needed after a refusal too, since the display text may still hold the used entry or what a
  // program run left there.
  show_number(state.accumulator);
}

// A result chosen on the tape is typed anew: as many digits as the entry
// takes, and no sign, which no key types.
bool recall(HWND calculator, std::string_view result) {
  const auto number = parse32(result);
  if (!number || *number < 0 || result.size() > static_cast<std::size_t>(entry_limit) ||
      result.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  state.entry_length = 0;
  for (const char c : result) add_digit(c - '0');
  show_display(calculator);
  return true;
}

void calculator_wm_command(HWND calculator, std::span<const Role> keys, USHORT id) {
  if (id == shell::tape_window::tape_command()) return shell::tape_window::toggle();
  if (id == key::backspace) {
    if (!take_back_digit()) WinAlarm(HWND_DESKTOP, WA_ERROR);
    return show_display(calculator);
  }
  switch (role_of(keys, id)) {
    case Role::none: return;
    case Role::digit: add_digit(id - key::digit_0); break;
    case Role::operation: press_operation(id); break;
    case Role::clear: clear(); break;
  }
  show_display(calculator);
}

void calculator_wm_close(HWND calculator) { WinPostMsg(calculator, WM_QUIT, nullptr, nullptr); }

void calculator_wm_initdlg(HWND calculator) {
  shell::tape_window::set_recall(recall);
  clear();
  show_display(calculator);
}

MRESULT calculator(std::span<const Role> keys, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND: calculator_wm_command(hwnd, keys, SHORT1FROMMP(mp1)); return nullptr;
    case WM_CLOSE: calculator_wm_close(hwnd); return nullptr;
    case WM_INITDLG: calculator_wm_initdlg(hwnd); return MRFROMLONG(FALSE);
    case WM_ERASEBACKGROUND: return MRFROMLONG(TRUE);  // the frame paints the background
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

namespace tovalin {
MRESULT CALCULATOR(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return calculator(tovalin_keys, hwnd, msg, mp1, mp2);
}
}  // namespace tovalin

namespace tovalin2 {
MRESULT CALCULATOR(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return calculator(tovalin2_keys, hwnd, msg, mp1, mp2);
}
}  // namespace tovalin2

}  // namespace integer
