/*
 * Works out where the keypad opens and keeps where it was left. plan_keypad_place() has to come
 * first: it reads the remembered places, takes an instance number and stores the resulting box in
 * one shared plan, without which the functions that place or remember a window do nothing or
 * return nullopt. At the end the frame's place is merged into the remembered list, and a changed
 * list goes to the registered keeper or, without one, straight to the state file.
 */
#include "shell/window_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/pm/placement.h"
#include "shell/state_folder.h"

namespace shell {

namespace {

constexpr int max_instances = 16;
constexpr std::string_view version_line = "tovalin-state 1";
constexpr std::uintmax_t max_file_size = 4u << 20;

struct Plan {
  std::string program;
  pm::ScreenSize screen{};
  Box keypad;
  int instance = 0;
  std::vector<Place> places;
  std::filesystem::path file;
};

std::optional<Plan> plan;
// Kept outside the plan, so that planning again, which resets the plan, does not lose it.
PlaceKeeper keeper = nullptr;

bool keeps_nothing() {
  const char* setting = std::getenv("TOVALIN_STATE");
  return setting != nullptr && std::string_view(setting) == "off";
}

// The remembered places: the position lines of a state file of this version.
std::vector<Place> read_places(const std::filesystem::path& file) {
  std::vector<Place> places;
  // As the state's own reader: a plain file only, never through a link.
  std::error_code ec;
  // symlink_status looks at the link itself, so a link is not a regular file here, and neither is
  // a missing one. When file_size fails it returns the largest value, which is over the limit too.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)) ||
      std::filesystem::file_size(file, ec) > max_file_size)
    return places;
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line) || line != version_line) return places;
  const std::string prefix = std::string(place_keyword) + " ";
  while (std::getline(in, line) && line != "end") {
    // Other lines are passed over, as a program's own keeper may store more than places in the
    // same file.
    if (!line.starts_with(prefix)) continue;
    const std::optional<Place> p = parse_place(std::string_view(line).substr(prefix.size()));
    const auto same_screen = [&](const Place& q) { return q.screen == p->screen; };
    // The test of p must stay first, since same_screen dereferences it. The first line for a
    // screen wins and later ones for it are dropped.
    if (p && places.size() < max_places && std::none_of(places.begin(), places.end(), same_screen))
      places.push_back(*p);
  }
  return places;
}

// The lowest instance number free: the lock on its byte is held until the
// process ends (the descriptor is never closed, and is not inherited).
int take_instance(const std::filesystem::path& folder, std::string_view program) {
  const std::filesystem::path file = folder / (std::string(program) + ".instances");
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  // Without the file the run counts as the first instance, so it also remembers its place.
  if (fd < 0) return 0;
  for (int n = 0; n < max_instances; ++n) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = n;
    lock.l_len = 1;
    // F_SETLK does not wait: a byte held by another process fails at once and the next is tried.
    // With 0 and 1 running, a third gets 2; once 0 has ended, the next to start gets 0. Closing
    // any other descriptor of this file in the process would drop the lock as well.
    if (::fcntl(fd, F_SETLK, &lock) == 0) return n;
  }
  ::close(fd);
  // No lock is held here, so the descriptor can go. 16 is not 0, so this run leaves the remembered
  // place alone.
  return max_instances;
}

// tovalin's and tovalin2's state file: only places. Replaced whole, through
// a temporary file beside it, so that a reader never finds half of one.
void write_places(const std::filesystem::path& file, const std::vector<Place>& places) {
  // Needs a plan, whose program name starts the error lines. The process id in the temporary name
  // keeps two programs from writing the same one.
  std::string text(version_line);
  text += "\n";
  for (const Place& p : places) text += std::string(place_keyword) + " " + format_place(p) + "\n";
  text += "end\n";
  const std::filesystem::path temporary = file.string() + ".new-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << text;
    // Flushed before the test, so that a full disk shows here; the block then closes the file
    // before it is renamed.
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      std::fprintf(stderr, "%s: cannot keep the window's place in %s\n", plan->program.c_str(), file.c_str());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    std::fprintf(stderr, "%s: cannot keep the window's place in %s\n", plan->program.c_str(), file.c_str());
  }
}

}  // namespace

void plan_keypad_place(std::string_view program, Box keypad) {
  plan.reset();
  const std::optional<pm::ScreenSize> screen = pm::screen_size();
  if (!screen || keeps_nothing()) return;
  std::string error;
  const std::optional<std::filesystem::path> folder = state_folder(error);
  if (!folder) return;  // the state's own module says why
  Plan p;
  p.program = program;
  p.screen = *screen;
  p.file = *folder / (std::string(program) + ".state");
  p.places = read_places(p.file);
  p.instance = take_instance(*folder, program);
  p.keypad = opening_box(p.places, *screen, keypad, p.instance);
  // Assigned last, so the shared plan is either complete or absent.
  plan = std::move(p);
}

std::optional<Box> planned_keypad_place() {
  if (!plan) return std::nullopt;
  return plan->keypad;
}

std::optional<Box> place_beside_keypad(int width, int height, int min_width) {
  if (!plan) return std::nullopt;
  // Making room may move the planned keypad, so call this before open_keypad_at_plan() uses the
  // box.
  return beside(plan->keypad, width, height, plan->screen, min_width);
}

void open_keypad_at_plan(os2::HWND frame) {
  if (plan) pm::move_frame(frame, plan->keypad.left, plan->keypad.top);
}

void remember_keypad_place(os2::HWND frame) {
  if (!plan || plan->instance != 0) return;
  const std::optional<pm::FramePlace> now = pm::frame_place(frame);
  if (!now) return;
  const std::vector<Place> places = with_place(plan->places, {screen_name(plan->screen), now->left, now->top});
  // An unmoved keypad writes nothing. The list is updated below before it is passed on, so a
  // second call with the same place stops here.
  if (places == plan->places) return;
  plan->places = places;
  if (keeper != nullptr) {
    keeper(places);
  } else {
    write_places(plan->file, places);
  }
}

void set_place_keeper(PlaceKeeper keep) { keeper = keep; }

}  // namespace shell
