// Clicking keys on the headless backend and reporting the display.
#include "shell/headless_drive.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "platform/pm/pm.h"
#include "platform/pm/textview.h"
#include "resources/controls.h"
#include "shell/tape_window.h"
#include "shell/ending_signals.h"
#include "shell/fatal.h"

namespace shell {
namespace {

using namespace os2;

using resources::controls::display_id;

struct Key {
  std::string_view label;
  int button = 1;
  USHORT keys = 0;             // KC_SHIFT for a menu
  std::string_view menu_item;  // what the menu is to pick
};

Key parse_key(std::string_view key) {
  constexpr std::string_view right = "right:";
  constexpr std::string_view menu = "menu:";
  if (key.starts_with(right) && key.size() > right.size()) return {key.substr(right.size()), 2, 0, {}};
  if (key.starts_with(menu)) {
    const std::string_view rest = key.substr(menu.size());
    const std::size_t colon = rest.rfind(':');
    if (colon != std::string_view::npos && colon > 0 && colon + 1 < rest.size())
      return {rest.substr(0, colon), 2, KC_SHIFT, rest.substr(colon + 1)};
  }
  return {key, 1, 0, {}};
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

// tape:N: the Nth line from the newest of the open tape; false when the
// word is not one, or no such line is shown.
std::optional<bool> choose_tape_line(std::string_view key) {
  constexpr std::string_view prefix = "tape:";
  if (!key.starts_with(prefix)) return std::nullopt;
  unsigned n = 0;
  const std::string_view digits = key.substr(prefix.size());
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  const HWND view = shell::tape_window::view();
  const std::size_t count = view != NULLHANDLE ? pm::text_view_lines(view).size() : 0;
  if (ec != std::errc{} || end != digits.data() + digits.size() || n == 0 || n > count) return false;
  pm::input_line_chosen(view, count - n);
  return true;
}

// Lets everything a key started run to its end.
void settle(const Session& session) { pm::run_until_idle(session.hab); }

}  // namespace

int drive(const Program& program, std::span<const std::string_view> keys, std::FILE* out) {
  pm::use_backend(pm::make_headless_backend());
  end_cleanly_on_signals();  // as the programs do
  if (program.headless_console != nullptr) program.headless_console(out, stdin);
  Session session;
  std::string error;
  if (!start_program(program, session, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  HWND client = WinWindowFromID(session.frame, FID_CLIENT);
  settle(session);
  print_line(out, "(start)", client, false);

  int status = 0;
  for (std::string_view key : keys) {
    if (const std::optional<bool> chosen = choose_tape_line(key)) {
      if (!*chosen) {
        std::fprintf(stderr, "tovalin-keys: the tape shows no line '%.*s'\n", static_cast<int>(key.size()),
                     key.data());
        status = 2;
        break;
      }
      const int alarms = pm::alarm_count();
      settle(session);
      print_line(out, key, client, pm::alarm_count() != alarms);
      continue;
    }
    Key parsed = parse_key(key);
    HWND control = find_control(program.name, client, parsed.label);
    // A label the keypad lacks may be the open tape window's (Clear, Undo).
    if (control == NULLHANDLE && shell::tape_window::client() != NULLHANDLE)
      control = find_control(program.name, shell::tape_window::client(), parsed.label);
    if (control == NULLHANDLE) {
      std::fprintf(stderr, "tovalin-keys: %s has no key '%.*s'\n", std::string(program.name).c_str(),
                   static_cast<int>(key.size()), key.data());
      status = 2;
      break;
    }
    int alarms = pm::alarm_count();
    const int menus = pm::menus_shown();
    if (!parsed.menu_item.empty()) pm::choose_menu_item(parsed.menu_item);
    pm::click(control, parsed.button, parsed.keys);
    settle(session);
    if (!parsed.menu_item.empty() && pm::menus_shown() != menus && !pm::menu_choice_found()) {
      std::fprintf(stderr, "tovalin-keys: the menu of '%.*s' has no item '%.*s'\n",
                   static_cast<int>(parsed.label.size()), parsed.label.data(),
                   static_cast<int>(parsed.menu_item.size()), parsed.menu_item.data());
      status = 2;
      break;
    }
    pm::choose_menu_item({});  // a menu that did not open picks nothing later
    print_line(out, key, client, pm::alarm_count() != alarms);
  }

  // Close through the frame as the window manager would, and let the
  // calculator tear down as it does on the desktop.
  give_way_to_an_ending();
  pm::input_close(session.frame);
  while (pm::run_until_idle(session.hab)) {
  }
  end_program(program, session);
  return status;
}

}  // namespace shell
