// The stress run: random key sequences through the key driver's machinery
// (the program's own code on the headless backend, clicks through the window
// core, the loop run until everything has settled) in all four programs,
// with fixture macros that fail, raise errors, return long results, DISPLAY
// long texts, loop and use every register. Some keys come in bursts, clicked
// before the runs of the keys before them have ended; now and then a key is
// clicked with the second button, which edits its macro (the editor here is
// "true"). After every settling the state invariants must hold; after every
// sequence the state file, in a folder of the run's own, must hold what is
// in memory.
//
// TOVALIN_STRESS_SEED and TOVALIN_STRESS_SEQUENCES (per program) choose the
// run; without them a fixed seed and a short run. The seed is printed so that
// a failure can be repeated.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "console/programs.h"
#include "integer/engine.h"
#include "integer/programs.h"
#include "macro/persistence.h"
#include "macro/programs.h"
#include "macro/registers.h"
#include "macro/runner.h"
#include "macro/state.h"
#include "macro/state_format.h"
#include "platform/pm/headless.h"
#include "platform/rexxio/rexxio.h"
#include "resources/controls.h"
#include "shell/state_folder.h"
#include "tests/stress/fixtures.h"
#include "tests/support/file_text.h"
#include "tests/support/program.h"
#include "tests/support/work_folder.h"

namespace {

using namespace os2;
namespace fs = std::filesystem;

using resources::controls::display_id;

unsigned long setting(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  unsigned long value = fallback;
  if (text != nullptr) std::from_chars(text, text + std::strlen(text), value);
  return value;
}

// A folder holding the program's files, current while it lives.
class Folder : public test_support::WorkFolder {
 public:
  explicit Folder(const stress::Files& files) : WorkFolder("tovalin-stress") {
    for (const auto& [file, text] : files) write(file, text);
  }
};

// Watches every run of the macro runner: the request must be the same when
// the interpreter returns as when the run began (the keys that arrive in the
// meantime are held back), and so must the text of its first argument unless
// the result is written over it (the register number of a memory key; only
// the macro's own DISPLAY may change the second, the entry).
struct RunWatch {
  const shell::Program* program = nullptr;
  const macro::Variant* variant = nullptr;
  macro::Variant watched;
  macro::RunRequest at_start{};
  std::string first_argument;
  std::atomic<int> runs{0};
  std::atomic<int> changed{0};
};
RunWatch watch;

std::string text_of(const RXSTRING& s) {
  return s.strptr ? std::string(s.strptr, s.strlength) : std::string();
}

bool same_request(const macro::RunRequest& a, const macro::RunRequest& b) {
  for (int i = 0; i < 2; ++i)
    if (a.arguments[i].strptr != b.arguments[i].strptr ||
        a.arguments[i].strlength != b.arguments[i].strlength)
      return false;
  return a.argument_count == b.argument_count && a.macro == b.macro && a.target == b.target &&
         a.completion == b.completion && a.frame == b.frame;
}

void run_starting() {
  if (watch.variant->hooks.run_starting) watch.variant->hooks.run_starting();
  watch.at_start = macro::run_request();
  watch.first_argument = text_of(watch.at_start.arguments[0]);
}

void run_ended() {
  const macro::RunRequest& now = macro::run_request();
  // The result lands in the target's buffer as the interpreter returns, and
  // that buffer may hold the first argument (the accumulator).
  const bool result_over_argument = now.target != nullptr && now.target->strptr == now.arguments[0].strptr;
  if (!same_request(now, watch.at_start) ||
      (!result_over_argument && text_of(now.arguments[0]) != watch.first_argument))
    ++watch.changed;
  ++watch.runs;
  if (watch.variant->hooks.run_ended) watch.variant->hooks.run_ended();
}

// The program's own start, then its variant with the watch around its hooks.
void watched_before_initialize() {
  if (watch.program->before_initialize) watch.program->before_initialize();
  watch.watched = *watch.variant;
  watch.watched.hooks = {run_starting, run_ended};
  macro::use_variant(watch.watched);
}

struct Case {
  const char* name;
  const shell::Program* program;
  const macro::Variant* variant;  // nullptr for the integer programs
};

bool terminated(const char* buffer, std::size_t size) { return std::memchr(buffer, '\0', size) != nullptr; }

// The macro calculator's state after everything has settled.
void check_macro_state(const std::string& shown, const std::string& where) {
  using macro::state;
  ASSERT_TRUE(terminated(state.entry_buffer, sizeof state.entry_buffer)) << where;
  ASSERT_TRUE(terminated(state.accumulator_buffer, sizeof state.accumulator_buffer)) << where;
  ASSERT_TRUE(terminated(state.precision, sizeof state.precision)) << where;
  EXPECT_EQ(state.entry.strptr, state.entry_buffer) << where;
  EXPECT_LE(state.entry.strlength, std::strlen(state.entry_buffer)) << where;
  EXPECT_EQ(state.accumulator.strptr, state.accumulator_buffer) << where;
  EXPECT_EQ(state.accumulator.strlength, std::strlen(state.accumulator_buffer)) << where;
  EXPECT_LE(state.entry_count, macro::max_typed + 1) << where;
  EXPECT_EQ(shown, state.entry_buffer) << where << ": the display is not the entry";
  EXPECT_FALSE(state.run_pending) << where;
  EXPECT_EQ(state.edit_open, 0) << where;
  EXPECT_NE(shown, "Bad") << where << ": a register did not give back what was stored";
}

// The state file, once what is pending is written, holds what is in memory.
void check_state_file(std::string_view program, const std::string& where) {
  macro::flush_state_now();
  std::string error;
  const auto file = shell::state_file(program, ".state", error);
  ASSERT_TRUE(file) << error;
  const std::string text = test_support::file_text(*file);
  macro::SavedState expected;
  expected.precision = macro::state.precision;
  expected.form = macro::state.form;
  expected.registers = macro::copy_registers();
  for (auto& slot : expected.registers)
    if (slot && slot->size() > macro::max_kept_register_length) slot.reset();
  if (!fs::exists(*file)) {
    // Nothing has changed since the start, which had no file.
    EXPECT_EQ(macro::format_state(expected), macro::format_state({})) << where;
    return;
  }
  const macro::ParsedState kept = macro::parse_state(text);
  EXPECT_EQ(kept.damage, "") << where;
  EXPECT_EQ(kept.saved.precision, expected.precision) << where;
  EXPECT_EQ(kept.saved.form, expected.form) << where;
  for (std::size_t i = 0; i < expected.registers.size(); ++i)
    EXPECT_EQ(kept.saved.registers[i], expected.registers[i]) << where << ": register " << i + 1;
}

// tovalin and tovalin2: the display is the engine's text, a number in range.
void check_integer_state(const std::string& shown, const std::string& where) {
  ASSERT_TRUE(terminated(integer::state.display, sizeof integer::state.display)) << where;
  EXPECT_EQ(shown, integer::state.display) << where;
  long long value = 0;
  const auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
  EXPECT_TRUE(ec == std::errc{} && end == shown.data() + shown.size() && !shown.empty())
      << where << ": " << shown;
  EXPECT_TRUE(value >= INT32_MIN && value <= INT32_MAX) << where << ": " << shown;
}

// The clickable controls: every key and check box of the keypad but
// tovalin6's trace switch. A traced run pauses at every clause for a console
// line, and the loop waits up to 10 ms for each one: a traced macro that
// loops would take minutes.
constexpr USHORT trace_switch_id = 276;
std::vector<HWND> controls_of(HWND client) {
  std::vector<HWND> found = pm::children(client);
  std::erase_if(found,
                [](HWND h) { return pm::window_id(h) == display_id || pm::window_id(h) == trace_switch_id; });
  return found;
}

class Stress : public ::testing::TestWithParam<Case> {};

TEST_P(Stress, RandomKeySequencesKeepTheState) {
  const Case& c = GetParam();
  const unsigned long seed = setting("TOVALIN_STRESS_SEED", 20261222);
  const unsigned long sequences = setting("TOVALIN_STRESS_SEQUENCES", 1500);
  std::printf("stress %s: seed %lu, %lu sequences\n", c.name, seed, sequences);
  std::fflush(stdout);

  Folder folder(stress::files_for(c.name));
  setenv("TOVALIN_EDITOR", "true", 1);
  std::FILE* quiet_out = std::fopen("/dev/null", "w");
  std::FILE* quiet_in = std::fopen("/dev/null", "r");
  rexxio::use_stream_console(quiet_out, quiet_in);

  shell::Program program = *c.program;
  if (c.variant != nullptr) {
    watch.program = c.program;
    watch.variant = c.variant;
    watch.runs = 0;
    watch.changed = 0;
    program.before_initialize = watched_before_initialize;
  }
  // The run keeps its state in a folder of its own (test_support::program_settings).
  test_support::RunningProgram running(program);
  ASSERT_TRUE(running.started());
  const std::vector<HWND> keys = controls_of(running.client());
  ASSERT_GT(keys.size(), 10u);

  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  auto any_key = [&] { return keys[random() % keys.size()]; };
  unsigned long clicks = 0;
  for (unsigned long sequence = 0; sequence < sequences && !HasFailure(); ++sequence) {
    const int length = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) {
      // A burst: several keys clicked before the first one's run has ended.
      const int burst = chance(15) ? 2 + static_cast<int>(random() % 4) : 1;
      for (int b = 0; b < burst; ++b, ++clicks)
        pm::click(any_key(), c.variant != nullptr && chance(2) ? 2 : 1);
      running.settle();
      const std::string where = std::string(c.name) + " sequence " + std::to_string(sequence) + " key " +
                                std::to_string(k) + " (seed " + std::to_string(seed) + ")";
      const std::string shown = running.display();
      if (c.variant != nullptr) {
        check_macro_state(shown, where);
      } else {
        check_integer_state(shown, where);
      }
      if (HasFailure()) break;
    }
    if (c.variant != nullptr && !HasFailure())
      check_state_file(c.name, std::string(c.name) + " sequence " + std::to_string(sequence));
  }

  EXPECT_TRUE(running.close());
  test_support::wait_until_quiet();
  rexxio::use_stream_console(nullptr, nullptr);
  std::fclose(quiet_out);
  std::fclose(quiet_in);
  if (c.variant != nullptr) {
    EXPECT_EQ(watch.changed, 0) << "a run's request changed while it ran";
    EXPECT_GT(watch.runs, 0);
  }
  if (c.variant != nullptr) {
    std::printf("stress %s: %lu clicks, %d macro runs\n", c.name, clicks, watch.runs.load());
  } else {
    std::printf("stress %s: %lu clicks\n", c.name, clicks);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AllPrograms, Stress,
                         ::testing::Values(Case{"tovalin", &integer::tovalin_program, nullptr},
                                           Case{"tovalin2", &integer::tovalin2_program, nullptr},
                                           Case{"tovalin4", &macro::tovalin4_program, &macro::tovalin4_variant},
                                           Case{"tovalin6", &console::tovalin6_program, &console::tovalin6_variant}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
