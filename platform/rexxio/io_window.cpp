// REXXCREATEIOWINDOW and REXXDESTROYIOWINDOW: the console's life. The exit
// stays registered once made: a run that starts after the console has gone
// then still finds it and loses its output, where without it the interpreter
// would write to the program's terminal and read from it.
#include "platform/rexx/rexx.h"
#include "platform/rexx/halt.h"
#include "platform/rexx/trace.h"
#include "platform/rexxio/channel.h"
#include "platform/rexxio/console_window.h"
#include "platform/rexxio/rexxio.h"
#include "platform/rexxio/sio_exit.h"

namespace {

using namespace os2;

struct Console {
  ULONG handle = 0;
  HWND frame = 0;
};
Console console;  // main thread only
ULONG last_handle = 0;
POINTL console_place{0, 0};  // pixels; the program says where
LONG console_width = 0;      // pixels; 0: the console's own

void interrupt_pause(ULONG) { rexxio::detail::channel().interrupt(); }

}  // namespace

namespace os2 {

using namespace rexxio::detail;

ULONG REXXCREATEIOWINDOW(HWND parent, HWND* console_window) {
  if (console_window != nullptr) *console_window = 0;
  if (console.handle != 0 && WinIsWindow(0, console.frame)) return 0;
  if (WinRegisterClass(0, console_class, CONSOLE, 0, 0) == FALSE) return 0;
  const HWND frame = build_console_window(parent, console_place, console_width);
  if (frame == 0) return 0;
  channel().open(WinWindowFromID(frame, FID_CLIENT));
  rexx::trace::set_pause_interrupter(interrupt_pause);
  rexx::halt::set_read_interrupter(interrupt_pause);
  RexxRegisterExitExe(rexxio::exit_name, sio_exit, nullptr);
  WinShowWindow(frame, TRUE);
  console = Console{++last_handle, frame};
  if (console_window != nullptr) *console_window = frame;
  return console.handle;
}

BOOL REXXDESTROYIOWINDOW(ULONG handle) {
  if (handle == 0 || handle != console.handle) return FALSE;
  WinDestroyWindow(console.frame);  // its WM_DESTROY closes the channel
  channel().close();                // and this, if the user had closed it already
  console = Console{};
  return TRUE;
}

}  // namespace os2

namespace rexxio {

void place_console(os2::POINTL place, os2::LONG width) {
  console_place = place;
  console_width = width;
}

os2::POINTL console_size() { return detail::console_pixel_size(); }

void use_stream_console(std::FILE* out, std::FILE* in) { detail::channel().set_streams({out, in}); }

bool read_waiting() { return detail::channel().waiting(); }

void set_reopener(void (*reopen)()) { detail::channel().set_reopener(reopen); }

void reopen_refused() { detail::channel().reopen_refused(); }

}  // namespace rexxio
