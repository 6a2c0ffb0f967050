// Clicking keys on the headless backend and reporting the display.
//
// A KEY is a control's label as it reads at that moment, or #ID; right:KEY
// clicks with the second mouse button. A key whose label a key set changed
// ("sin") is also found by the label the keypad gives it ("P1"), so that a
// macro's examples hold in whichever set it is. The output is a line for the start
// and one per key: KEY<TAB>DISPLAY<TAB>ok|alarm.
#include <charconv>
#include <cstdio>
#include <string>

#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "platform/pm/pm.h"
#include "platform/rexxio/rexxio.h"
#include "resources/controls.h"
#include "shell/ending_signals.h"
#include "tools/keys/driver.h"

namespace keys {
namespace {

using namespace os2;

using resources::controls::display_id;

struct Key {
  std::string_view label;
  int button = 1;
};

Key parse_key(std::string_view key) {
  constexpr std::string_view right = "right:";
  if (key.starts_with(right) && key.size() > right.size()) return {key.substr(right.size()), 2};
  return {key, 1};
}

// The keypad's own id for the control labelled `label` in its template.
USHORT template_id(std::string_view program, std::string_view label) {
  using namespace resources::controls;
  constexpr std::string_view names[] = {"tovalin", "tovalin2", "tovalin4", "tovalin6"};
  for (std::size_t p = 0; p < std::size(names); ++p) {
    if (names[p] != program) continue;
    for (const Control& control : table)
      if (control.name == label) return control.ids[p];
  }
  return 0;
}

HWND find_control(std::string_view program, HWND client, std::string_view label) {
  if (label.size() > 1 && label.front() == '#') {
    unsigned id = 0;
    auto [end, ec] = std::from_chars(label.data() + 1, label.data() + label.size(), id);
    if (ec != std::errc{} || end != label.data() + label.size() || id > 0xFFFF) return NULLHANDLE;
    return WinWindowFromID(client, id);
  }
  if (HWND control = pm::find_by_text(client, label)) return control;
  const USHORT id = template_id(program, label);
  return id == 0 || label == "display" ? NULLHANDLE : WinWindowFromID(client, id);
}

void print_line(std::FILE* out, std::string_view key, HWND client, bool alarm) {
  std::string display = pm::text(WinWindowFromID(client, display_id));
  std::fprintf(out, "%.*s\t%s\t%s\n", static_cast<int>(key.size()), key.data(), display.c_str(),
               alarm ? "alarm" : "ok");
  std::fflush(out);
}

// Lets everything a key started run to its end.
void settle(const shell::Session& session) { pm::run_until_idle(session.hab); }

}  // namespace

int drive(const shell::Program& program, std::span<const std::string_view> keys, std::FILE* out) {
  pm::use_backend(pm::make_headless_backend());
  shell::end_cleanly_on_signals();  // as the programs do
  // tovalin6's console: its lines go to the output as they appear, its reads
  // take the lines of standard input.
  rexxio::use_stream_console(out, stdin);
  shell::Session session;
  std::string error;
  if (!shell::start_program(program, session, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  HWND client = WinWindowFromID(session.frame, FID_CLIENT);
  settle(session);
  print_line(out, "(start)", client, false);

  int status = 0;
  for (std::string_view key : keys) {
    Key parsed = parse_key(key);
    HWND control = find_control(program.name, client, parsed.label);
    if (control == NULLHANDLE) {
      std::fprintf(stderr, "tovalin-keys: %s has no key '%.*s'\n", std::string(program.name).c_str(),
                   static_cast<int>(key.size()), key.data());
      status = 2;
      break;
    }
    int alarms = pm::alarm_count();
    pm::click(control, parsed.button);
    settle(session);
    print_line(out, key, client, pm::alarm_count() != alarms);
  }

  // Close through the frame as the window manager would, and let the
  // calculator tear down as it does on the desktop.
  pm::input_close(session.frame);
  while (pm::run_until_idle(session.hab)) {
  }
  shell::end_program(program, session);
  return status;
}

}  // namespace keys
