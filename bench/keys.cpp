// In-process figures for tovalin4's keys on the headless backend: what one
// operator key costs over a bare run of its macro and a thread round trip, what "+", "**" and P1
// cost at the precisions 9 and 50, how much a tokenized image saves over
// running the file by name (as tovalin2 does), how the cost grows with the
// macro's size and with occupied registers, and how resident memory grows
// over 100,000 keys. Google Benchmark times each case; the figures are
// printed as "name: value" lines on standard output, the benchmark's own
// table on standard error.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "macro/macro_table.h"
#include "macro/programs.h"
#include "macro/registers.h"
#include "platform/dos/dos.h"
#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "platform/pm/pm.h"
#include "resources/controls.h"
#include "shell/program.h"
#include "shell/state_folder.h"

namespace {

using namespace os2;
namespace fs = std::filesystem;

constexpr USHORT key_0 = 257, key_1 = 258, key_x = 275, key_ms = 288;
constexpr USHORT key_2 = 259, key_3 = 260, key_5 = 262, key_7 = 264;
constexpr USHORT key_equals = 268, key_clear = 269, key_plus = 277, key_power = 281, key_p = 273,
                 key_p1 = 282;
constexpr int multiply_macro = 0;

// The shipped macros in a folder of their own, current while it lives.
class MacroFolder {
 public:
  MacroFolder() {
    std::string name = (fs::temp_directory_path() / "tovalin-bench-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    path_ = name;
    for (const auto& file : fs::directory_iterator(fs::path(TOVALIN_SOURCE_DIR) / "macros"))
      if (file.is_regular_file()) fs::copy_file(file.path(), path_ / file.path().filename());
    fs::current_path(path_);
  }
  ~MacroFolder() {
    fs::current_path(fs::temp_directory_path());
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string read(const std::string& file) const {
    std::ifstream in(path_ / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write(const std::string& file, const std::string& text) const {
    std::ofstream(path_ / file, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

// tovalin4 as the key driver runs it.
class Keypad {
 public:
  Keypad() {
    pm::use_backend(pm::make_headless_backend());
    std::string error;
    if (!shell::start_program(macro::tovalin4_program, session_, error)) {
      std::fprintf(stderr, "bench: %s\n", error.c_str());
      std::exit(1);
    }
    client_ = WinWindowFromID(session_.frame, FID_CLIENT);
    settle();
  }
  ~Keypad() {
    pm::input_close(session_.frame);
    while (pm::run_until_idle(session_.hab)) {
    }
    shell::end_program(macro::tovalin4_program, session_);
  }
  void click(USHORT id) { pm::click(WinWindowFromID(client_, id), 1); }
  void settle() { pm::run_until_idle(session_.hab); }
  void press(USHORT id) {
    click(id);
    settle();
  }
  std::string display() const { return pm::text(WinWindowFromID(client_, resources::controls::display_id)); }

 private:
  shell::Session session_;
  HWND client_ = 0;
};

MacroFolder* folder;
Keypad* keypad;

// "1 x": from here on every "x" runs MULTIPLY.CAL on 1 and 1 and shows 1.
void ready_for_x() {
  keypad->press(269);  // C
  keypad->press(key_1);
  keypad->press(key_x);
  keypad->press(key_x);
}

// One run of the same tokenized image with the same arguments as the "x"
// key, on this thread, with nothing of the calculator around it.
void run_multiply_bare() {
  char one[] = "1";
  char buffer[24];
  RXSTRING arguments[2] = {{1, one}, {1, one}};
  RXSTRING result{21, buffer};
  SHORT rc = 0;
  RexxStart(2, arguments, "MULTIPLY.CAL", macro::macro_images[multiply_macro].instore, "Calculator", RXFUNCTION,
            nullptr, &rc, &result);
  benchmark::DoNotOptimize(result);
}

void bare_run(benchmark::State& st) {
  for (auto _ : st) run_multiply_bare();
}

// How tovalin2 runs its programs: by file name, read and parsed every time.
void run_by_name(benchmark::State& st) {
  char one[] = "1";
  char buffer[24];
  for (auto _ : st) {
    RXSTRING arguments[2] = {{1, one}, {1, one}};
    RXSTRING result{21, buffer};
    SHORT rc = 0;
    RexxStart(2, arguments, "MULTIPLY.CAL", nullptr, "Calculator", RXFUNCTION, nullptr, &rc, &result);
    if (result.strptr != buffer && result.strptr != nullptr) RexxFreeMemory(result.strptr);
  }
}

// Click, WM_COMMAND, queue_run, the runner waking, RexxStart from the image,
// the completion message and the display text set.
void operator_key(benchmark::State& st) {
  ready_for_x();
  for (auto _ : st) keypad->press(key_x);
  if (keypad->display() != "1") st.SkipWithError(("display shows " + keypad->display()).c_str());
}

// "C 2 + 3 =": PLUS.CAL on 2 and 3, with the four keys around it that run
// no macro.
void plus_key(benchmark::State& st) {
  for (auto _ : st)
    for (const USHORT key : {key_clear, key_2, key_plus, key_3, key_equals}) keypad->press(key);
  if (keypad->display() != "5") st.SkipWithError(("display shows " + keypad->display()).c_str());
}

// The precision the next keys work at: `digits` P.
void set_precision(int digits) {
  keypad->press(key_clear);
  for (const char c : std::to_string(digits)) keypad->press(static_cast<USHORT>(key_0 + (c - '0')));
  keypad->press(key_p);
}

// "C 7 ** 3 5 =" at the precision `range(0)`: POWER.CAL on the exact 7 ** 35
// (30 digits), with the five keys around it that run no macro.
void power_key(benchmark::State& st) {
  set_precision(static_cast<int>(st.range(0)));
  for (auto _ : st)
    for (const USHORT key : {key_clear, key_7, key_power, key_3, key_5, key_equals}) keypad->press(key);
  if (keypad->display().rfind("3.7", 0) != 0)
    st.SkipWithError(("display shows " + keypad->display()).c_str());
  set_precision(9);
}

// "C 2 P1" at the precision `range(0)`: PROGRAM1.CAL's square root of 2,
// with the two keys before it that run no macro.
void root_key(benchmark::State& st) {
  set_precision(static_cast<int>(st.range(0)));
  for (auto _ : st)
    for (const USHORT key : {key_clear, key_2, key_p1}) keypad->press(key);
  if (keypad->display().rfind("1.414", 0) != 0)
    st.SkipWithError(("display shows " + keypad->display()).c_str());
  set_precision(9);
}

// MULTIPLY.CAL with `lines` lines of code after it that never run: the
// interpreter restores the whole image for every run.
void operator_key_macro_size(benchmark::State& st) {
  const std::string original = folder->read("MULTIPLY.CAL");
  std::string padded = original + "\nUnused: procedure\n";
  for (int i = 0; i < st.range(0); ++i) padded += "  n = n * 2 + " + std::to_string(i) + "\n";
  padded += "  return n\n";
  folder->write("MULTIPLY.CAL", padded);
  macro::load_macro_image(multiply_macro);
  operator_key(st);
  st.counters["source_kb"] = static_cast<double>(padded.size()) / 1024;
  folder->write("MULTIPLY.CAL", original);
  macro::load_macro_image(multiply_macro);
}

// "MS 0 1" with `occupied` of the 50 registers holding a number: the SET
// command and its nested number check.
void memory_key_registers(benchmark::State& st) {
  macro::clear_registers();
  for (long n = 1; n <= st.range(0); ++n) macro::store_register(n, "1234.5678");
  ready_for_x();
  for (auto _ : st) {
    keypad->click(key_ms);
    keypad->click(key_0);
    keypad->click(key_1);
    keypad->settle();
  }
  macro::clear_registers();
}

// A worker thread that answers each turn at once: round_trip() is two
// wake-ups, to it and back, through a mutex and a condition variable.
class EchoThread {
 public:
  EchoThread() : worker_([this] { serve(); }) {}
  EchoThread(const EchoThread&) = delete;
  EchoThread& operator=(const EchoThread&) = delete;
  ~EchoThread() {
    {
      std::lock_guard held(lock_);
      stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }
  void round_trip() {
    std::unique_lock held(lock_);
    worker_turn_ = true;
    changed_.notify_all();
    changed_.wait(held, [&] { return !worker_turn_; });
  }

 private:
  void serve() {
    std::unique_lock held(lock_);
    for (;;) {
      changed_.wait(held, [&] { return worker_turn_ || stop_; });
      if (stop_) return;
      worker_turn_ = false;
      changed_.notify_all();
    }
  }
  std::mutex lock_;
  std::condition_variable changed_;
  bool worker_turn_ = false, stop_ = false;
  std::thread worker_;  // last: it starts once the rest is ready
};

// The least that handing a key to the runner and its result back can cost on
// this machine, whatever the program does.
void thread_round_trip(benchmark::State& st) {
  EchoThread echo;
  for (auto _ : st) echo.round_trip();
}

// What the keypad's set-up spends on reading and tokenizing the 17 macros
// before its first draw.
void load_macro_images(benchmark::State& st) {
  for (auto _ : st)
    for (int index = 0; index < macro::macro_count; ++index) macro::load_macro_image(index);
}

// Every thread of this process on the one processor the caller is on, while
// it lives, and back on the processors each had before. Unpinned, where the
// scheduler placed the runner and the echo thread decided each process's
// wake-ups (same processor or another, asleep or not): the ratio below moved
// from 1.55 to 1.77 between quiet runs and more under load; on one processor
// every hand-off is the same switch of threads, in the key as in the
// denominator.
class OneProcessor {
 public:
  OneProcessor() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
      const pid_t tid = std::stoi(task.path().filename().string());
      cpu_set_t before;
      if (sched_getaffinity(tid, sizeof before, &before) != 0) continue;
      if (sched_setaffinity(tid, sizeof one, &one) == 0) pinned_.push_back({tid, before});
    }
  }
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;
  ~OneProcessor() {
    for (const auto& [tid, before] : pinned_) sched_setaffinity(tid, sizeof before, &before);
  }

 private:
  std::vector<std::pair<pid_t, cpu_set_t>> pinned_;
};

// One operator key over the least the design lets it cost: a bare run of its
// macro and a round trip to another thread and back, in turns of 10 each, so
// that a change in the machine's load meets all three alike; the median of
// 200 turns' ratios, after 20 turns that warm all three. All threads run on
// one processor meanwhile (OneProcessor), the echo thread included, so the
// thread placement of one process is not compared with another's. Printed as
// key_cpu_ratio for the CPU time of the whole process and returned for the
// time on the clock. A slower key path raises both: more work on either
// thread, or a thread watching the clock, which on one processor also delays
// the other. A bare run alone (8 to 13 us) was too small a denominator: a key
// over it swung from 5.3 to 9.3 between runs.
double key_handoff_ratio() {
  using Clock = std::chrono::steady_clock;
  constexpr int warm = 20, turns = 200, each = 10;
  OneProcessor pinned;
  EchoThread echo;
  ready_for_x();
  std::vector<double> ratios, cpu_ratios;
  auto cpu_now = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  };
  for (int turn = 0; turn < warm + turns; ++turn) {
    const double c0 = cpu_now();
    const auto t0 = Clock::now();
    for (int i = 0; i < each; ++i) keypad->press(key_x);
    const auto t1 = Clock::now();
    const double c1 = cpu_now();
    for (int i = 0; i < each; ++i) run_multiply_bare();
    for (int i = 0; i < each; ++i) echo.round_trip();
    const auto t3 = Clock::now();
    const double c3 = cpu_now();
    if (turn < warm) continue;
    cpu_ratios.push_back((c1 - c0) / (c3 - c1));
    ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                     std::chrono::duration<double>(t3 - t1).count());
  }
  macro::clear_registers();
  std::sort(ratios.begin(), ratios.end());
  std::sort(cpu_ratios.begin(), cpu_ratios.end());
  std::printf("key_cpu_ratio: %.2f\n", cpu_ratios[cpu_ratios.size() / 2]);
  return ratios[ratios.size() / 2];
}

long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Resident memory before and after 100,000 operator keys, after a warm-up
// that lets the allocators reach their working size.
// The same for 100,000 bare runs of the macro: what the interpreter keeps.
double rss_growth_per_100k_runs_mb() {
  char one[] = "1";
  char buffer[24];
  auto run = [&] {
    RXSTRING arguments[2] = {{1, one}, {1, one}};
    RXSTRING result{21, buffer};
    SHORT rc = 0;
    RexxStart(2, arguments, "MULTIPLY.CAL", macro::macro_images[multiply_macro].instore, "Calculator",
              RXFUNCTION, nullptr, &rc, &result);
  };
  for (int i = 0; i < 2000; ++i) run();
  const long before = resident_kb();
  for (int i = 0; i < 100000; ++i) run();
  return static_cast<double>(resident_kb() - before) / 1024;
}

double rss_growth_per_100k_keys_mb() {
  ready_for_x();
  for (int i = 0; i < 2000; ++i) keypad->press(key_x);
  const long before = resident_kb();
  for (int i = 0; i < 100000; ++i) keypad->press(key_x);
  return static_cast<double>(resident_kb() - before) / 1024;
}

// Keeps each case's time per iteration in microseconds, by name.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> us;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred) us[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

void print(const char* name, double value) { std::printf("%s: %.2f\n", name, value); }

// How long a stored register takes to reach the state file (the promise is
// within a second): the longest of 20 stores of a new number in register 50,
// from the end of the memory key's run to a file that holds it; -1 if one
// never arrives.
double state_on_disk_ms() {
  std::string error;
  const auto file = shell::state_file("tovalin4", ".state", error);
  if (!file) return -1;
  using Clock = std::chrono::steady_clock;
  double longest = 0;
  for (int i = 1; i <= 20; ++i) {
    keypad->press(269);  // C
    for (const char c : std::to_string(i)) keypad->press(static_cast<USHORT>(key_0 + (c - '0')));
    keypad->click(key_ms);
    keypad->click(key_0 + 5);
    keypad->click(key_0);
    keypad->settle();
    const auto start = Clock::now();
    const std::string line = "\nregister 50 " + std::to_string(i) + "\n";
    for (;;) {
      std::ifstream in(*file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      if (text.str().find(line) != std::string::npos) break;
      if (Clock::now() - start > std::chrono::seconds(10)) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return longest;
}

}  // namespace

int main(int argc, char** argv) {
  MacroFolder macros;
  folder = &macros;
  int status = 0;
  {
    Keypad pad;
    keypad = &pad;
    benchmark::RegisterBenchmark("bare_rexxstart", bare_run)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("run_by_name", run_by_name)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("operator_key", operator_key)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("thread_round_trip", thread_round_trip)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("load_macro_images", load_macro_images)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("operator_key_lines", operator_key_macro_size)
        ->Arg(0)
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memory_key_registers", memory_key_registers)
        ->Arg(0)
        ->Arg(25)
        ->Arg(50)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("plus_key", plus_key)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("power_key", power_key)->Arg(9)->Arg(50)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("root_key", root_key)->Arg(9)->Arg(50)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    collector.SetOutputStream(&std::cerr);
    collector.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const auto& us = collector.us;
    auto time = [&](const std::string& name) {
      const auto it = us.find(name);
      if (it == us.end()) status = 1;
      return it != us.end() ? it->second : 0.0;
    };
    for (const int lines : {0, 100, 1000, 10000})
      std::printf("operator_key_us_macro_lines_%d: %.2f\n", lines,
                  time("operator_key_lines/" + std::to_string(lines)));
    for (const int occupied : {0, 25, 50})
      std::printf("memory_key_us_registers_%d: %.2f\n", occupied,
                  time("memory_key_registers/" + std::to_string(occupied)));
    const double bare = time("bare_rexxstart"), key = time("operator_key"), by_name = time("run_by_name"),
                 round_trip = time("thread_round_trip");
    print("bare_rexxstart_us", bare);
    print("operator_key_us", key);
    print("run_by_name_us", by_name);
    print("plus_sequence_us", time("plus_key"));
    for (const int digits : {9, 50}) {
      std::printf("power_sequence_us_precision_%d: %.2f\n", digits,
                  time("power_key/" + std::to_string(digits)));
      std::printf("root_sequence_us_precision_%d: %.2f\n", digits,
                  time("root_key/" + std::to_string(digits)));
    }
    print("thread_round_trip_us", round_trip);
    print("load_17_macro_images_ms", time("load_macro_images") / 1000);
    print("rss_growth_per_100k_bare_runs_mb", rss_growth_per_100k_runs_mb());
    print("key_handoff_ratio", key_handoff_ratio());

    print("macro_image_speedup", bare > 0 ? by_name / bare : 0);
    print("state_on_disk_ms", state_on_disk_ms());
    print("rss_growth_per_100k_keys_mb", rss_growth_per_100k_keys_mb());
  }
  return status;
}
