// The console window's procedure. Each case calls a handler named after its
// message. What the macros write arrives in UM_CONSOLE_TEXT; the program's
// run notices and the state of a read show in the output and the title.
#include "platform/rexxio/console_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/pm/textview.h"
#include "platform/rexxio/channel.h"
#include "platform/rexxio/lines.h"
#include "platform/rexxio/rexxio.h"

namespace rexxio::detail {

namespace {

using namespace os2;

constexpr const char* title = "Tovalin console";

// Dialog units, like the keypads. Where it stands is the program's choice
// (rexxio::place_console, in pixels); its size is the console's own.
constexpr POINTL frame_size{200, 172};
constexpr LONG margin = 4;
constexpr LONG input_height = 12;

// The one console's view of itself (one console at a time).
struct View {
  HWND frame = 0;
  HWND client = 0;
  PFNWP input_previous = nullptr;
  bool running = false;
  ULONG run_thread = 0;
  bool waiting = false;
};
View view;

HWND child(HWND client, USHORT id) { return WinWindowFromID(client, id); }

void show_title() {
  std::string text = title;
  if (view.running) text += " - run on thread " + std::to_string(view.run_thread);
  if (view.waiting) text += " - waiting for input";
  WinSetWindowText(view.frame, text.c_str());
}

void add_line(HWND client, const std::string& line) {
  WinSendMsg(child(client, output_id), TVM_APPENDLINE, MPFROMP(line.c_str()), nullptr);
}

// A line from a stream, without its line end; empty once the stream ended.
std::string stream_line(std::FILE* in) {
  std::string line;
  for (int c; (c = std::fgetc(in)) != EOF && c != '\n';) line += static_cast<char>(c);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void answer(HWND client, std::string line) {
  if (!channel().deliver(line)) return;
  view.waiting = false;
  show_title();
  add_line(client, "> " + line);
}

MRESULT console_wm_close() {
  WinDestroyWindow(view.frame);
  return nullptr;
}

MRESULT console_wm_destroy() {
  channel().close();
  view = View{};
  return nullptr;
}

MRESULT console_run_start(HWND client, MPARAM mp1) {
  view.running = true;
  view.run_thread = LONGFROMMP(mp1);
  add_line(client, "--- run started (thread " + std::to_string(view.run_thread) + ") ---");
  show_title();
  return nullptr;
}

MRESULT console_run_end(HWND client) {
  view.running = false;
  add_line(client, "--- run ended ---");
  show_title();
  return nullptr;
}

// A batch of what the macros wrote. The view keeps its last history_lines
// lines only, so a larger batch gives it no more than those; the key
// driver's stream gets every line.
MRESULT console_text(HWND client) {
  const std::optional<std::string> text = channel().take_text();
  if (!text) return nullptr;
  std::FILE* out = channel().streams().out;
  const std::vector<std::string> lines =
      out != nullptr ? display_lines(*text) : last_display_lines(*text, history_lines);
  for (const std::string& line : lines) {
    add_line(client, line);
    if (out != nullptr) std::fprintf(out, "console\t%s\n", line.c_str());
  }
  if (out != nullptr) std::fflush(out);
  return nullptr;
}

// A read that has ended meanwhile (trace switched off) wants nothing.
MRESULT console_read(HWND client) {
  if (!channel().reading()) return nullptr;
  if (std::FILE* in = channel().streams().in) {
    answer(client, stream_line(in));
    return nullptr;
  }
  view.waiting = true;
  show_title();
  WinSetFocus(HWND_DESKTOP, child(client, input_id));
  return nullptr;
}

MRESULT console_read_end() {
  view.waiting = false;
  show_title();
  return nullptr;
}

// Enter in the input line answers the read that waits; with none waiting the
// typed text stays where it is for the next one.
void input_enter(HWND input) {
  if (!channel().reading()) return;
  // The whole text, however long: a buffer it fills may have cut it.
  std::string buffer(256, '\0');
  LONG length = 0;
  while ((length = WinQueryWindowText(input, static_cast<LONG>(buffer.size()), buffer.data())) + 1 >=
         static_cast<LONG>(buffer.size()))
    buffer.resize(buffer.size() * 2);
  buffer.resize(static_cast<std::size_t>(length));
  WinSetWindowText(input, "");
  answer(view.client, buffer);
}

bool is_enter(MPARAM mp1, MPARAM mp2) {
  const USHORT flags = SHORT1FROMMP(mp1);
  const USHORT key = SHORT2FROMMP(mp2);
  return (flags & KC_KEYUP) == 0 && (flags & KC_VIRTUALKEY) != 0 && (key == VK_NEWLINE || key == VK_ENTER);
}

MRESULT INPUTLINE(HWND input, ULONG message, MPARAM mp1, MPARAM mp2) {
  if (message == WM_CHAR && is_enter(mp1, mp2)) {
    input_enter(input);
    return MRFROMLONG(TRUE);
  }
  return view.input_previous ? view.input_previous(input, message, mp1, mp2)
                             : WinDefWindowProc(input, message, mp1, mp2);
}

}  // namespace

MRESULT CONSOLE(HWND client, ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_DESTROY: return console_wm_destroy();
    case WM_CLOSE: return console_wm_close();
    case WM_ERASEBACKGROUND: return MRFROMLONG(TRUE);
    case UM_CONSOLE_RUN_START: return console_run_start(client, mp1);
    case UM_CONSOLE_RUN_END: return console_run_end(client);
    case UM_CONSOLE_TEXT: return console_text(client);
    case UM_CONSOLE_READ: return console_read(client);
    case UM_CONSOLE_READ_END: return console_read_end();
    default: return WinDefWindowProc(client, message, mp1, mp2);
  }
}

POINTL console_pixel_size() {
  POINTL size = frame_size;
  return WinMapDlgPoints(HWND_DESKTOP, &size, 1, TRUE) ? size : POINTL{0, 0};
}

HWND build_console_window(HWND parent, POINTL place, LONG width) {
  POINTL units = frame_size;
  if (const POINTL full = console_pixel_size(); width > 0 && width < full.x)
    units.x = std::max<LONG>(frame_size.x / 2, frame_size.x * width / full.x);
  POINTL dialog[] = {units,
                     {margin, margin},
                     {units.x - 2 * margin, input_height},
                     {margin, margin + input_height + margin},
                     {units.x - 2 * margin, units.y - input_height - 3 * margin}};
  if (!WinMapDlgPoints(HWND_DESKTOP, dialog, std::size(dialog), TRUE)) return 0;
  const auto& [size, input_at, input_size, output_at, output_size] = dialog;
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER | FCF_TASKLIST;
  const HWND frame = WinCreateWindow(parent, WC_FRAME, title, 0, place.x, place.y, size.x, size.y, 0,
                                     HWND_TOP, 0, &flags, nullptr);
  const HWND client = WinCreateWindow(frame, console_class, "", WS_VISIBLE, 0, 0, size.x, size.y, frame,
                                      HWND_TOP, FID_CLIENT, nullptr, nullptr);
  const HWND output =
      WinCreateWindow(client, WC_TEXTVIEW, "", WS_VISIBLE, output_at.x, output_at.y, output_size.x,
                      output_size.y, client, HWND_TOP, output_id, nullptr, nullptr);
  const HWND input = WinCreateWindow(
      client, WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOSCROLL | ES_MARGIN, input_at.x, input_at.y,
      input_size.x, input_size.y, client, HWND_TOP, input_id, nullptr, nullptr);
  if (frame == 0 || client == 0 || output == 0 || input == 0) {
    WinDestroyWindow(frame);
    return 0;
  }
  WinSendMsg(output, TVM_SETLIMIT, MPFROMLONG(history_lines), nullptr);
  view = View{};
  view.frame = frame;
  view.client = client;
  view.input_previous = WinSubclassWindow(input, INPUTLINE);
  return frame;
}

}  // namespace rexxio::detail
