// Whole-process figures on an X server: tovalin4 against xcalc (the anchor:
// a calculator that does no more per key than it must) and against the plain
// FLTK keypad (floor.cpp), all measured the same way in one run, taking turns
// so that a change in the machine's load meets each of them.
//
// Keys go in through XTest as a user types them ("2", keypad "+", "3", keypad
// Enter, and the program's key for C), to the window the tool focused. A key counts as on screen when the
// display's pixels show the new text: after drawing into the window (XDamage,
// raw rectangles) the tool reads the display back and compares it with the
// pixels that program showed for that text in a calibration run. The pixels
// are read only once no further drawing is queued and as many drawings came
// over the display as the key's last press needed (and count only when none
// arrived while they were read), and the time is that of the last drawing
// over the display before them, so a redraw that comes before the result (a
// pressed key's look, xcalc's clearing of its display) never counts as the
// result. Every timed key comes after 2 ms without drawing, as typed keys
// come apart. In turns with those sums the digit and "=" are timed a second
// way that reads nothing back: to the first and to the last drawing over the
// display (digit_first_damage, digit_last_damage, equal_...).
//
// The calibration run finds each program's display by its own pixels: the
// part of the window that differs between "0", "2", "3" and "5", each read
// once the window has been still for a moment. It keeps the whole window as
// it first shows, which is what a start waits for, and the files the program
// opens (through strace) or maps, which a cold start first drops from the
// page cache.
//
//   warm start: fork to the first complete frame;
//   cold start: the same with the program's files out of the page cache;
//   startup CPU: the user and system time of all its threads by then, from
//     the scheduler's nanosecond account (/proc/PID/task/*/schedstat);
//   digit to screen: "2" after a clear; equal to screen: "=" of 2 + 3;
//   peak memory: VmHWM after 1,000 keys;
//   CPU per key: all its threads' CPU time over those keys, per key.
//
// Usage: bench_screen DIR NAME=PROGRAM...; the first is the anchor. Prints
// "name: value" lines. Nothing waits on a timer except the calibration's
// "still for a moment" and the 2 ms quiet before a key or after its last
// drawing; every other wait is for an X event, failing after 10 s.
#include <X11/keysym.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/quiet_run.h"
#include "bench/screen_process.h"
#include "bench/screen_x.h"

namespace {

using namespace bench;

constexpr KeySym key_two = XK_2, key_plus = XK_KP_Add, key_three = XK_3, key_equal = XK_KP_Enter;

// Each program's key for "C": xcalc clears with Delete.
KeySym clear_key(const Command& c) { return c.name == "xcalc" ? XK_Delete : XK_Escape; }

constexpr int warm_rounds = 15;
constexpr int cold_rounds = 9;
constexpr int key_rounds = 3;
constexpr int cycles = 200;    // "2 + 3 = C": 1,000 keys
constexpr int still_ms = 400;  // longer than any pressed-key look lasts
constexpr int quiet_ms = 2;    // no drawing for this long: the key's drawing is done

struct Calibration {
  Box whole;
  Pixels first_frame;
  Box display;
  Pixels zero, two, three, five, cleared;  // cleared: after C, "0" or empty
  std::vector<std::string> files;
  std::size_t opened = 0;  // files opened by the traced run, 0 when untraced
};

struct Figures {
  std::vector<double> warm_ms, cold_ms, cpu_ms, digit_us, equal_us, first_draw_us;
  // The same keys timed the second way, nothing read back before the time
  // is taken (damage_times below): to the first and the last drawing over
  // the display.
  std::vector<double> digit_first_damage_us, digit_last_damage_us, equal_first_damage_us,
      equal_last_damage_us;
  // Drawings over the display up to the one whose pixels showed the digit.
  std::vector<double> digit_drawings;
  std::vector<double> cold_resident;
  std::vector<double> key_cpu_us;  // CPU time of all the program's threads per key, one per round
  std::vector<double> sum_ms;      // from a sum's first key to the next sum's
  long rss_kb = 0;
};

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Box unite(const Box& a, const Box& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// Traced, a toolkit's program may take long to get there.
Window wait_mapped(Server& s) {
  for (;;) {
    const Event e = s.next(60000);
    if (e.kind == Event::mapped) return e.window;
  }
}

void settle(Server& s, int ms = still_ms) {
  Event e;
  while (s.next_within(ms, e)) {
  }
}

Pixels still_after(Server& s, KeySym key, Window w, const Box& whole) {
  s.key(key);
  settle(s);
  return s.grab(w, whole);
}

Calibration calibrate(Server& s, const Command& c, const std::string& dir) {
  const std::string trace = have_strace() ? dir + "/." + c.name + ".trace" : std::string();
  const pid_t pid = launch(c, dir, trace);
  const Window w = wait_mapped(s);
  settle(s);
  Calibration cal;
  cal.whole = s.size_of(w);
  cal.first_frame = s.grab(w, cal.whole);
  const Pixels two = still_after(s, key_two, w, cal.whole);
  still_after(s, key_plus, w, cal.whole);
  const Pixels three = still_after(s, key_three, w, cal.whole);
  const Pixels five = still_after(s, key_equal, w, cal.whole);
  const Pixels cleared = still_after(s, clear_key(c), w, cal.whole);
  const Pixels again = still_after(s, key_two, w, cal.whole);
  cal.display =
      unite(unite(cal.first_frame.differences(two), two.differences(three)), three.differences(five));
  if (cal.display.empty()) fail(c.name + ": its window did not change as keys were typed");
  cal.zero = cal.first_frame.crop(cal.display);
  cal.two = two.crop(cal.display);
  cal.three = three.crop(cal.display);
  cal.five = five.crop(cal.display);
  cal.cleared = cleared.crop(cal.display);
  if (!(again.crop(cal.display) == cal.two))
    fail(c.name + ": its display shows 2 differently the second time");
  if (cal.zero == cal.two || cal.two == cal.three || cal.three == cal.five)
    fail(c.name + ": the display region found does not tell the texts apart");
  const pid_t program = trace.empty() ? pid : traced_child(pid);
  cal.files = mapped_files(program);
  if (!trace.empty()) {
    end(program);
    end(pid);
    const std::vector<std::string> opened = opened_files(trace, dir);
    cal.opened = opened.size();
    cal.files.insert(cal.files.end(), opened.begin(), opened.end());
    std::remove(trace.c_str());
  } else {
    end(pid);
  }
  s.forget(w);
  return cal;
}

struct Started {
  pid_t pid;
  Window window;
  double ms, cpu_ms;
};

// From fork to the first frame that shows the whole window as calibrated.
Started start(Server& s, const Command& c, const std::string& dir, const Calibration& cal) {
  const Clock::time_point t0 = Clock::now();
  const pid_t pid = launch(c, dir);
  Window w = 0;
  std::optional<Clock::time_point> drawn;
  for (;;) {
    const Event e = s.next();
    if (e.kind == Event::mapped && w == 0) w = e.window;
    if (e.kind == Event::drawn && e.window == w) drawn = e.at;
    if (!drawn || s.pending()) continue;
    const long long cpu = cpu_ns(pid);
    const std::optional<Pixels> now = s.grab_still(w, cal.whole);
    if (!now) continue;  // more drawing came meanwhile: look again after it
    if (*now == cal.first_frame)
      return {pid, w, std::chrono::duration<double, std::milli>(*drawn - t0).count(),
              static_cast<double>(cpu) / 1e6};
    drawn.reset();
  }
}

void stop(Server& s, const Started& p) {
  end(p.pid);
  s.forget(p.window);
}

// From the key to the display showing `expected`: the time of the drawing
// whose pixels show it. The X server serves one request at a time, so a
// read between a program's drawings holds up the next one (xcalc clears its
// display and then draws the text, 35 to 55 us apart) and adds the read to
// the program's time. So the pixels are read once as many drawings came over
// the display as the key's last press took to show its text (`drawings`, 1
// at first; kept up to date here), or none came for `quiet_ms`. `first` gets
// the time to the first drawing anywhere in the window.
double key_to_screen(Server& s, Window w, const Calibration& cal, KeySym key, const Pixels& expected,
                     int& drawings, double* first = nullptr) {
  settle(s, quiet_ms);  // keys come apart, as a user types them, in both ways alike
  const Clock::time_point t0 = Clock::now();
  s.key(key);
  bool touched = false, any = false;
  int over_display = 0;
  Clock::time_point last_display;  // drawing elsewhere leaves its pixels alone
  Event e = s.next();
  for (;;) {
    if (e.kind == Event::drawn && e.window == w) {
      if (!any && first != nullptr) *first = microseconds(e.at - t0);
      any = true;
      if (cal.display.meets(e.area)) {
        touched = true;
        last_display = e.at;
        ++over_display;
      }
    }
    if (touched) {
      Event more;
      if (s.pending() || (over_display < drawings && s.next_within(quiet_ms, more))) {
        e = s.pending() ? s.next() : more;  // more drawing: it comes first
        continue;
      }
      const std::optional<Pixels> now = s.grab_still(w, cal.display);
      if (now && *now == expected) {
        drawings = over_display;
        return microseconds(last_display - t0);
      }
      touched = !now;  // more drawing came while they were read: look again after it
    }
    e = s.next();
  }
}

// The second way, as a tool that reads nothing back measures it (XTest in,
// XDamage out): from the key to the first drawing over the display, and to
// the last one before the display went quiet for `quiet_ms`. Only then does
// the tool look, untimed, whether the display shows `expected`, and waits
// for it if not, so that the next key starts from the same state.
struct Damages {
  double first_us = 0, last_us = 0;
};

Damages damage_times(Server& s, Window w, const Calibration& cal, KeySym key, const Pixels& expected) {
  settle(s, quiet_ms);  // keys come apart, as a user types them, in both ways alike
  const Clock::time_point t0 = Clock::now();
  s.key(key);
  Damages d;
  bool touched = false;
  Event e = s.next();
  for (;;) {
    if (e.kind == Event::drawn && e.window == w && cal.display.meets(e.area)) {
      d.last_us = microseconds(e.at - t0);
      if (!touched) d.first_us = d.last_us;
      touched = true;
    }
    if (touched && !s.next_within(quiet_ms, e)) {
      const std::optional<Pixels> now = s.grab_still(w, cal.display);
      if (now && *now == expected) return d;
      e = s.next();  // not yet: the rest of the drawing is still to come
    } else if (!touched) {
      e = s.next();
    }
  }
}

void type_sums(Server& s, const Command& c, const std::string& dir, const Calibration& cal, Figures& f) {
  const Started p = start(s, c, dir, cal);
  const long long cpu_before = cpu_ns(p.pid);
  // Each key's drawings up to its text, as its last press showed them.
  int digit = 1, three = 1, equal = 1, clear = 1;
  // The two ways take turns, a sum each, so that the load meets both alike.
  for (int i = 0; i < cycles; ++i) {
    const auto sum_start = Clock::now();
    if (i % 2 == 0) {
      double first = 0;
      f.digit_us.push_back(key_to_screen(s, p.window, cal, key_two, cal.two, digit, &first));
      f.first_draw_us.push_back(first);
      f.digit_drawings.push_back(digit);
    } else {
      const Damages d = damage_times(s, p.window, cal, key_two, cal.two);
      f.digit_first_damage_us.push_back(d.first_us);
      f.digit_last_damage_us.push_back(d.last_us);
    }
    s.key(key_plus);
    key_to_screen(s, p.window, cal, key_three, cal.three, three);
    if (i % 2 == 0)
      f.equal_us.push_back(key_to_screen(s, p.window, cal, key_equal, cal.five, equal));
    else {
      const Damages d = damage_times(s, p.window, cal, key_equal, cal.five);
      f.equal_first_damage_us.push_back(d.first_us);
      f.equal_last_damage_us.push_back(d.last_us);
    }
    key_to_screen(s, p.window, cal, clear_key(c), cal.cleared, clear);
    f.sum_ms.push_back(microseconds(Clock::now() - sum_start) / 1e3);
  }
  f.key_cpu_us.push_back(static_cast<double>(cpu_ns(p.pid) - cpu_before) / 1e3 / (cycles * 5));
  f.rss_kb = std::max(f.rss_kb, peak_rss_kb(p.pid));
  stop(s, p);
}

void print(const char* figure, const std::string& name, double value, const char* format = "%.1f") {
  std::printf("%s_%s: ", figure, name.c_str());
  std::printf(format, value);
  std::printf("\n");
}

int run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_screen DIR NAME=PROGRAM...\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<Command> commands;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t eq = arg.find('=');
    char* full = eq == std::string::npos ? nullptr : realpath(arg.substr(eq + 1).c_str(), nullptr);
    if (full == nullptr) {
      std::fprintf(stderr, "bench_screen: not NAME=PROGRAM, or no such program: %s\n", arg.c_str());
      return 2;
    }
    commands.push_back({arg.substr(0, eq), {full}});
    std::free(full);
  }
  // Nothing a run keeps may change the next one's first frame, and nothing
  // of the user's own state and logs is touched.
  setenv("TOVALIN_STATE", "off", 1);
  const std::string state = dir + "/.state";
  mkdir(state.c_str(), 0700);
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  Server s;
  s.park_pointer();
  std::vector<Calibration> cals(commands.size());
  std::vector<Figures> figures(commands.size());
  std::vector<bool> in(commands.size(), true);
  // A peer that fails is left out with a note; the anchor, tovalin4 and the
  // floor are what the figures are for, so their failing ends the run.
  auto attempt = [&](std::size_t k, auto&& step) {
    if (!in[k]) return;
    try {
      step();
    } catch (const Failure& f) {
      end_last();
      const std::string& n = commands[k].name;
      if (k == 0 || n == "tovalin4" || n == "floor") {
        std::fprintf(stderr, "bench_screen: %s: %s\n", n.c_str(), f.what());
        std::exit(1);
      }
      std::fprintf(stderr, "bench_screen: %s left out: %s\n", n.c_str(), f.what());
      in[k] = false;
    }
  };
  for (std::size_t k = 0; k < commands.size(); ++k)
    attempt(k, [&] { cals[k] = calibrate(s, commands[k], dir); });
  for (int r = 0; r < warm_rounds; ++r)
    for (std::size_t k = 0; k < commands.size(); ++k)
      attempt(k, [&] {
        const Started p = start(s, commands[k], dir, cals[k]);
        figures[k].warm_ms.push_back(p.ms);
        figures[k].cpu_ms.push_back(p.cpu_ms);
        stop(s, p);
      });
  for (int r = 0; r < cold_rounds; ++r)
    for (std::size_t k = 0; k < commands.size(); ++k)
      attempt(k, [&] {
        figures[k].cold_resident.push_back(evict(cals[k].files));
        const Started p = start(s, commands[k], dir, cals[k]);
        figures[k].cold_ms.push_back(p.ms);
        stop(s, p);
      });
  for (int r = 0; r < key_rounds; ++r)
    for (std::size_t k = 0; k < commands.size(); ++k)
      attempt(k, [&] { type_sums(s, commands[k], dir, cals[k], figures[k]); });

  std::map<std::string, std::map<std::string, double>> m;
  for (std::size_t k = 0; k < commands.size(); ++k) {
    if (!in[k]) continue;
    const std::string& n = commands[k].name;
    const Figures& f = figures[k];
    auto& row = m[n];
    row["digit_to_screen"] = median(f.digit_us);
    row["equal_to_screen"] = median(f.equal_us);
    row["warm_start"] = median(f.warm_ms);
    row["cold_start"] = median(f.cold_ms);
    row["startup_cpu"] = median(f.cpu_ms);
    row["peak_rss"] = static_cast<double>(f.rss_kb) / 1024;
    row["cpu_per_key"] = median(f.key_cpu_us);
    print("digit_to_screen_us", n, row["digit_to_screen"]);
    print("first_draw_after_digit_us", n, median(f.first_draw_us));
    print("digit_first_damage_us", n, median(f.digit_first_damage_us));
    print("digit_last_damage_us", n, median(f.digit_last_damage_us));
    print("digit_drawings_to_text", n, median(f.digit_drawings), "%.0f");
    print("equal_to_screen_us", n, row["equal_to_screen"]);
    print("equal_first_damage_us", n, median(f.equal_first_damage_us));
    print("equal_last_damage_us", n, median(f.equal_last_damage_us));
    print("warm_start_ms", n, row["warm_start"], "%.2f");
    print("cold_start_ms", n, row["cold_start"], "%.2f");
    print("startup_cpu_ms", n, row["startup_cpu"], "%.2f");
    print("peak_rss_mb", n, row["peak_rss"], "%.2f");
    print("cpu_per_key_us", n, row["cpu_per_key"]);
    print("files_at_start", n, static_cast<double>(cals[k].opened), "%.0f");
    // Pages that other running programs map cannot be dropped.
    print("cold_start_resident_share", n, median(f.cold_resident), "%.2f");
  }
  const std::string anchor = commands.front().name;
  if (m.contains("tovalin4")) {
    const auto& t = m["tovalin4"];
    for (const char* figure :
         {"digit_to_screen", "equal_to_screen", "warm_start", "cold_start", "startup_cpu", "peak_rss",
          "cpu_per_key"})
      std::printf("%s_vs_%s: %.2f\n", figure, anchor.c_str(), t.at(figure) / m[anchor].at(figure));
    // The least "=" and a key's CPU can be with this interpreter: the keypad's
    // own digit (or the plain FLTK keypad's CPU per key) and the bare run of
    // PLUS.CAL, and for "=" the barest hand-off to the runner and back. Both
    // come once a sum in the keypad, and a run costs the more the longer the
    // interpreter has been idle, so the bound takes them as often as that.
    // Of the five keys of "2 + 3 = C" one runs a macro, "=", and one of the
    // two threads runs at a time in the hand-off, so its time is CPU time.
    const double run = quiet_run_us(dir + "/PLUS.CAL", std::chrono::milliseconds(quiet_ms));
    std::size_t keypad = 0;
    while (commands[keypad].name != "tovalin4") ++keypad;
    const auto sum_period =
        std::chrono::microseconds(static_cast<long long>(median(figures[keypad].sum_ms) * 1e3));
    const double run_per_sum = quiet_run_us(dir + "/PLUS.CAL", sum_period);
    const double handoff = quiet_handoff_us(sum_period);
    std::printf("sum_period_ms_tovalin4: %.2f\n", static_cast<double>(sum_period.count()) / 1e3);
    if (handoff > 0) std::printf("handoff_once_a_sum_us: %.1f\n", handoff);
    if (run > 0) std::printf("plus_run_after_quiet_us: %.1f\n", run);
    if (run_per_sum > 0) {
      std::printf("plus_run_once_a_sum_us: %.1f\n", run_per_sum);
      std::printf("equal_bound_vs_%s: %.2f\n", anchor.c_str(),
                  (t.at("digit_to_screen") + run_per_sum + std::max(handoff, 0.0)) /
                      m[anchor].at("equal_to_screen"));
      if (m.contains("floor"))
        std::printf("cpu_per_key_bound_vs_%s: %.2f\n", anchor.c_str(),
                    (m["floor"].at("cpu_per_key") + (run_per_sum + std::max(handoff, 0.0)) / 5) /
                        m[anchor].at("cpu_per_key"));
    }
    if (m.contains("floor")) {
      const auto& fl = m["floor"];
      std::printf("key_to_screen_ratio: %.2f\n", t.at("equal_to_screen") / fl.at("equal_to_screen"));
      std::printf("startup_ratio: %.2f\n", t.at("warm_start") / fl.at("warm_start"));
      std::printf("rss_ratio: %.2f\n", t.at("peak_rss") / fl.at("peak_rss"));
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const Failure& f) {  // the X server itself
    std::fprintf(stderr, "bench_screen: %s\n", f.what());
    return 1;
  }
}
