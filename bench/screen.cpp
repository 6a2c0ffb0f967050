// Whole-process figures on an X server, for tovalin4 against the plain FLTK
// keypad (floor.cpp):
//   startup: from just before exec to the keypad's first draw;
//   key to screen: from the XTest click on "=" (after 2 + 3) until the
//     display field has been redrawn;
//   peak resident memory after 1,000 keys.
// Medians of 11 start-ups and of 600 sums in three processes each.
// Everything waits on events, never on a timer: the new top-level window
// arrives as a MapRequest on the root, and every drawing into it as a
// DamageNotify with the rectangle drawn (XDamage, raw rectangles). A program
// that shows nothing for 10 s is a failure.
//
// Usage: bench_screen TOVALIN4 FLOOR MACRO-DIR; prints "name: value" lines.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "bench_screen: %s\n", why.c_str());
  std::exit(1);
}

struct Rect {
  int x, y, w, h;
  bool meets(const XRectangle& r) const {
    return r.x < x + w && x < r.x + r.width && r.y < y + h && y < r.y + r.height;
  }
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

struct X {
  Display* display = nullptr;
  Window root = 0;
  int damage_event = 0;
};
X x;

void open_x() {
  x.display = XOpenDisplay(nullptr);
  if (x.display == nullptr) fail("cannot open the X display");
  x.root = DefaultRootWindow(x.display);
  int error = 0, major = 0, minor = 0;
  if (!XDamageQueryExtension(x.display, &x.damage_event, &error)) fail("the X server has no DAMAGE");
  int tevent = 0;
  if (!XTestQueryExtension(x.display, &tevent, &error, &major, &minor)) fail("the X server has no XTEST");
  // Standing in for the window manager, the tool maps each new window itself
  // and so can watch it from before its first exposure.
  XSelectInput(x.display, x.root, SubstructureNotifyMask | SubstructureRedirectMask);
  XSync(x.display, False);
}

// The next event, waiting at most 10 s for the server to send one.
XEvent next_event() {
  while (XPending(x.display) == 0) {
    pollfd fd{ConnectionNumber(x.display), POLLIN, 0};
    if (poll(&fd, 1, 10000) <= 0) fail("no event from the X server for 10 s");
    XEventsQueued(x.display, QueuedAfterReading);
  }
  XEvent event;
  XNextEvent(x.display, &event);
  if (event.type == ConfigureRequest) {
    const XConfigureRequestEvent& r = event.xconfigurerequest;
    XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
    XConfigureWindow(x.display, r.window, static_cast<unsigned>(r.value_mask), &changes);
    XFlush(x.display);
  }
  return event;
}

// A program under measurement: its process, its keypad window and where its
// controls are, read from the geometry it lists on standard error.
struct Program {
  pid_t pid = -1;
  int stderr_fd = -1;
  Window window = 0;
  Damage damage = 0;
  std::map<std::string, Rect> keys;
  std::optional<Rect> display;
  std::string pending;  // a part line read from its standard error
};

Clock::time_point launch(Program& p, const std::string& path, const std::string& dir) {
  int fds[2];
  if (pipe(fds) != 0) fail("no pipe");
  const Clock::time_point start = Clock::now();
  p.pid = fork();
  if (p.pid == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TOVALIN_GEOMETRY", "1", 1);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  p.stderr_fd = fds[0];
  return start;
}

// Waits for the program's first top-level window and its first drawing. A
// window with a background is cleared by the server as it is mapped, which
// shows as damage too; the program draws only once it has been told of the
// exposure, so the first damage after the window's Expose is its first draw.
Clock::time_point first_draw(Program& p) {
  std::vector<Window> mapped, exposed;
  auto among = [](const std::vector<Window>& list, Window w) {
    return std::find(list.begin(), list.end(), w) != list.end();
  };
  for (;;) {
    XEvent e = next_event();
    if (e.type == MapRequest) {
      const Window w = e.xmaprequest.window;
      mapped.push_back(w);
      XSelectInput(x.display, w, ExposureMask);
      XDamageCreate(x.display, w, XDamageReportRawRectangles);
      XMapWindow(x.display, w);
      XFlush(x.display);
    } else if (e.type == Expose && among(mapped, e.xexpose.window)) {
      exposed.push_back(e.xexpose.window);
    } else if (e.type == x.damage_event + XDamageNotify) {
      const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
      if (!among(exposed, d.drawable)) continue;
      p.window = d.drawable;
      p.damage = d.damage;
      return Clock::now();
    }
  }
}

// Reads the geometry listing until the controls the measurement clicks and
// the display are known.
void read_geometry(Program& p) {
  static const char* wanted[] = {"C", "1", "2", "3", "+", "="};
  auto complete = [&] {
    if (!p.display) return false;
    for (const char* key : wanted)
      if (!p.keys.contains(key)) return false;
    return true;
  };
  char buffer[4096];
  while (!complete()) {
    const ssize_t n = read(p.stderr_fd, buffer, sizeof buffer);
    if (n <= 0) fail("the program ended before it listed its keypad");
    p.pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = p.pending.find('\n')) != std::string::npos) {
      std::istringstream line(p.pending.substr(0, end));
      p.pending.erase(0, end + 1);
      std::string tag, window, kind, text;
      Rect r{};
      std::getline(line, tag, '\t');
      if (tag != "tovalin-geometry") continue;
      std::getline(line, window, '\t');
      std::getline(line, kind, '\t');
      line >> r.x >> r.y >> r.w >> r.h;
      line.ignore(1);
      std::getline(line, text);
      if (std::stoul(window) != p.window) continue;
      if (kind == "entry_field") p.display = r;
      if (kind == "push_button") p.keys.emplace(text, r);
    }
  }
  // The rest of its standard error is of no interest and must not fill the pipe.
  fcntl(p.stderr_fd, F_SETFL, O_NONBLOCK);
}

void drain_stderr(Program& p) {
  char buffer[4096];
  while (read(p.stderr_fd, buffer, sizeof buffer) > 0) {
  }
}

void click(const Program& p, const std::string& key) {
  const Rect& r = p.keys.at(key);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(x.display, p.window, x.root, r.cx(), r.cy(), &rx, &ry, &child);
  XTestFakeMotionEvent(x.display, -1, rx, ry, CurrentTime);
  XTestFakeButtonEvent(x.display, 1, True, CurrentTime);
  XTestFakeButtonEvent(x.display, 1, False, CurrentTime);
  XFlush(x.display);
}

// Waits until something is drawn over the display field.
void display_redrawn(const Program& p) {
  for (;;) {
    XEvent e = next_event();
    if (e.type != x.damage_event + XDamageNotify) continue;
    const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
    if (d.drawable == p.window && p.display->meets(d.area)) return;
  }
}

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void end(Program& p) {
  XDamageDestroy(x.display, p.damage);
  XSync(x.display, False);
  kill(p.pid, SIGKILL);
  waitpid(p.pid, nullptr, 0);
  close(p.stderr_fd);
  while (XPending(x.display) > 0) {
    XEvent e;
    XNextEvent(x.display, &e);
  }
}

long peak_rss_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

constexpr int launches = 11;
constexpr int rounds = 3;
constexpr int cycles = 200;  // "2 + 3 = C": 1,000 keys

// The start-up time of one launch; the program is ended again.
double startup_us(const std::string& path, const std::string& dir) {
  Program p;
  const Clock::time_point start = launch(p, path, dir);
  const double us = microseconds(first_draw(p) - start);
  end(p);
  return us;
}

// 200 sums in a fresh process, each timed from the click on "=" to the
// display's redraw; the times are added to `times`. Gives the peak resident
// memory after those 1,000 keys.
long sums(const std::string& path, const std::string& dir, std::vector<double>& times) {
  Program p;
  launch(p, path, dir);
  first_draw(p);
  read_geometry(p);
  for (int c = 0; c < cycles; ++c) {
    // Each key but "+" changes what the display shows, so each is redrawn.
    for (const char* key : {"2", "+", "3"}) {
      click(p, key);
      if (key[0] != '+') display_redrawn(p);
    }
    const Clock::time_point at = Clock::now();
    click(p, "=");
    display_redrawn(p);
    times.push_back(microseconds(Clock::now() - at));
    click(p, "C");
    display_redrawn(p);
    drain_stderr(p);
  }
  const long rss = peak_rss_kb(p.pid);
  end(p);
  return rss;
}

struct Figures {
  std::vector<double> startups, keys;
  long rss_kb = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_screen TOVALIN4 FLOOR MACRO-DIR\n");
    return 2;
  }
  open_x();
  // The programs run in the macro folder: their paths must not be relative.
  auto absolute = [](const char* path) {
    char* full = realpath(path, nullptr);
    if (full == nullptr) fail(std::string("no program ") + path);
    std::string result(full);
    std::free(full);
    return result;
  };
  // The two take turns, so that a change in the machine's load meets both.
  const std::string programs[2] = {absolute(argv[2]), absolute(argv[1])};
  Figures figures[2];
  for (int i = 0; i < launches; ++i)
    for (int k = 0; k < 2; ++k) figures[k].startups.push_back(startup_us(programs[k], argv[3]));
  for (int i = 0; i < rounds; ++i)
    for (int k = 0; k < 2; ++k)
      figures[k].rss_kb = std::max(figures[k].rss_kb, sums(programs[k], argv[3], figures[k].keys));
  struct {
    double startup_us, key_us;
    long rss_kb;
  } floor{median(figures[0].startups), median(figures[0].keys), figures[0].rss_kb},
      tovalin4{median(figures[1].startups), median(figures[1].keys), figures[1].rss_kb};
  std::printf("startup_ms_floor: %.2f\n", floor.startup_us / 1000);
  std::printf("startup_ms_tovalin4: %.2f\n", tovalin4.startup_us / 1000);
  std::printf("key_to_screen_us_floor: %.1f\n", floor.key_us);
  std::printf("key_to_screen_us_tovalin4: %.1f\n", tovalin4.key_us);
  std::printf("peak_rss_mb_floor: %.2f\n", static_cast<double>(floor.rss_kb) / 1024);
  std::printf("peak_rss_mb_tovalin4: %.2f\n", static_cast<double>(tovalin4.rss_kb) / 1024);
  std::printf("key_to_screen_ratio: %.2f\n", tovalin4.key_us / floor.key_us);
  std::printf("startup_ratio: %.2f\n", tovalin4.startup_us / floor.startup_us);
  std::printf("rss_ratio: %.2f\n", static_cast<double>(tovalin4.rss_kb) / static_cast<double>(floor.rss_kb));
  return 0;
}
