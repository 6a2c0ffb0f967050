/*
 * Puts the tape into a frame that holds a text view and one button, all kept in one shared struct
 * whose frame handle, zero or not, says whether the window is open. Opening builds the windows,
 * fills the view from the kept lines and only then registers the step listener; closing takes the
 * listener away before the windows go. Numbers get the user's decimal mark on their way into the
 * view and go back to '.' before the recall hook sees them. The button clears or undoes as
 * can_undo says, and a new step ends the undo.
 */
#include "shell/tape_window.h"

#include <string>
#include <vector>

#include "platform/pm/textview.h"
#include "resources/controls.h"
#include "shell/program.h"
#include "shell/decimal_mark.h"
#include "shell/tape.h"
#include "shell/tape_shown.h"

namespace shell::tape_window {

namespace {

using namespace os2;

constexpr PCSZ tape_class = "TovalinTape";
constexpr USHORT view_id = 1;
constexpr USHORT clear_id = 2;

// Dialog units, like the keypads: room for a line of some 40 characters.
constexpr POINTL frame_size{180, 150};
constexpr LONG margin = 4;
constexpr POINTL button_size{40, 14};

struct Window {
  HWND frame = 0;
  HWND client = 0;
  HWND view = 0;
  HWND clear = 0;
  // The class is registered once and outlives each window, so build() and close() carry this flag
  // over when they replace the rest.
  bool registered = false;
  std::vector<std::string> cleared;  // what "Undo" puts back
  bool can_undo = false;
};
Window window;  // main thread only
bool (*recall_hook)(HWND, std::string_view) = nullptr;
POINTL place{0, 0};

void show_line(const std::string& line) {
  const std::string shown = tape::shown_line(line, decimal_mark());
  WinSendMsg(window.view, TVM_APPENDLINE, MPFROMP(shown.c_str()), nullptr);
}

// Ending the undo also drops the cleared lines; clear_or_undo() therefore fills them before it
// calls this with true.
void set_undo(bool can_undo) {
  window.can_undo = can_undo;
  if (!can_undo) window.cleared.clear();
  WinSetWindowText(window.clear, can_undo ? "Undo" : "Clear");
}

// A step while the window is open: shown, and no undo past it.
void on_step(const std::string& line) {
  if (window.frame == 0) return;
  if (window.can_undo) set_undo(false);
  show_line(line);
}

void clear_or_undo() {
  WinSendMsg(window.view, TVM_CLEAR, nullptr, nullptr);
  if (window.can_undo) {
    // restore() comes before kept_lines(), which then includes the lines put back, and before
    // set_undo(false), which empties the very list handed over here.
    tape::restore(window.cleared);
    for (const std::string& line : tape::kept_lines()) show_line(line);
    set_undo(false);
    return;
  }
  window.cleared = tape::clear();
  set_undo(true);
}

// An index past the last line gives an empty text and so the alarm, as do a line without a result,
// a missing hook and a hook that refuses. With the mark ',' the line "0,5 + 1 = 1,5" yields "1,5"
// and the hook gets "1.5".
void choose(ULONG index) {
  const std::vector<std::string> lines = pm::text_view_lines(window.view);
  // The view shows the user's mark; the calculator takes its number with '.'.
  const std::string result =
      tape::kept_number(index < lines.size() ? result_of(lines[index]) : std::string_view(), decimal_mark());
  const HWND keypad = WinWindowFromID(frame_window(), FID_CLIENT);
  if (result.empty() || recall_hook == nullptr || !recall_hook(keypad, result)) WinAlarm(HWND_DESKTOP, WA_ERROR);
}

MRESULT TAPE(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_CONTROL:
      if (SHORT1FROMMP(mp1) == view_id && SHORT2FROMMP(mp1) == TVN_CHOSEN) choose(LONGFROMMP(mp2));
      return nullptr;
    case WM_COMMAND:
      if (SHORT1FROMMP(mp1) == clear_id) clear_or_undo();
      return nullptr;
    case WM_CLOSE: close(); return nullptr;
    case WM_ERASEBACKGROUND: return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, message, mp1, mp2);
  }
}

bool build() {
  if (!window.registered) window.registered = WinRegisterClass(0, tape_class, TAPE, 0, 0) != FALSE;
  // PM counts y from the bottom, so the button sits under the view: the view starts at 4 + 14 + 4
  // = 22 and is 150 - 14 - 12 = 124 high, which ends at 146 and leaves the margin of 4 at the top.
  POINTL dialog[] = {place,
                     frame_size,
                     {margin, margin},
                     button_size,
                     {margin, margin + button_size.y + margin},
                     {frame_size.x - 2 * margin, frame_size.y - button_size.y - 3 * margin}};
  if (!window.registered || !WinMapDlgPoints(HWND_DESKTOP, dialog, std::size(dialog), TRUE)) return false;
  // The names bind to the mapped points in array order, so a point added or moved above needs the
  // same change here.
  const auto& [at, size, button_at, button, view_at, view_size] = dialog;
  char name[64] = "";
  WinQueryWindowText(frame_window(), sizeof name, name);
  const std::string title = std::string(name[0] != '\0' ? name : "tovalin") + " tape";
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER | FCF_TASKLIST;
  const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, title.c_str(), 0, at.x, at.y, size.x, size.y, 0,
                                     HWND_TOP, 0, &flags, nullptr);
  const HWND client = WinCreateWindow(frame, tape_class, "", WS_VISIBLE, 0, 0, size.x, size.y, frame, HWND_TOP,
                                      FID_CLIENT, nullptr, nullptr);
  const HWND view = WinCreateWindow(client, WC_TEXTVIEW, "", WS_VISIBLE | WS_TABSTOP, view_at.x, view_at.y,
                                    view_size.x, view_size.y, client, HWND_TOP, view_id, nullptr, nullptr);
  const HWND clear = WinCreateWindow(client, WC_BUTTON, "Clear", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     button_at.x, button_at.y, button.x, button.y, client, HWND_TOP, clear_id,
                                     nullptr, nullptr);
  if (frame == 0 || client == 0 || view == 0 || clear == 0) {
    WinDestroyWindow(frame);
    return false;
  }
  WinSendMsg(view, TVM_SETLIMIT, MPFROMLONG(static_cast<ULONG>(tape::tape_limit)), nullptr);
  // Set only when all four windows exist: after a failure the frame handle is still 0 and the tape
  // counts as closed.
  window = Window{frame, client, view, clear, window.registered, {}, false};
  return true;
}

void open() {
  // The void() after the comma makes the returned expression void, whatever WinAlarm gives back.
  if (!build()) return WinAlarm(HWND_DESKTOP, WA_ERROR), void();
  for (const std::string& line : tape::kept_lines()) show_line(line);
  tape::set_listener(on_step);
  WinShowWindow(window.frame, TRUE);
  WinSetFocus(HWND_DESKTOP, window.view);
}

}  // namespace

USHORT tape_command() { return resources::controls::id_of("Tape", resources::controls::tovalin); }

void set_recall(bool (*recall)(HWND keypad_client, std::string_view result)) { recall_hook = recall; }

void set_place(POINTL at) { place = at; }

void toggle() {
  if (window.frame != 0) return close();
  open();
}

void close() {
  if (window.frame == 0) return;
  tape::set_listener(nullptr);
  const HWND frame = window.frame;
  // The handles are zeroed before the destroy, so that a call coming back in meanwhile finds the
  // window closed. The cleared lines go with them, which ends the undo.
  window = Window{0, 0, 0, 0, window.registered, {}, false};
  WinDestroyWindow(frame);
}

bool is_open() { return window.frame != 0; }

HWND view() { return window.view; }

HWND client() { return window.client; }

// The view returned points into `line`, whose text must outlive it. "2 + 3 = 5" gives "5"; "9 / 0
// = Error (division by zero)" gives nothing.
std::string_view result_of(std::string_view line) {
  const std::size_t at = line.rfind(" = ");
  if (at == std::string_view::npos) return {};
  const std::string_view result = line.substr(at + 3);
  if (result.empty() || result.starts_with("Error")) return {};
  return result;
}

}  // namespace shell::tape_window
