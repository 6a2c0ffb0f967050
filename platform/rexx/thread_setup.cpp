#include "platform/rexx/thread_setup.h"

#include <malloc.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/dos/immortal.h"
#include "platform/rexx/command_groups.h"
#include "platform/rexx/halt.h"
#include "platform/rexx/regina.h"
#include "platform/rexx/registrations.h"

namespace rexx {
namespace {

constexpr std::string_view kNoCommandsAsFunctions = "NOEXT_COMMANDS_AS_FUNCS";

// Without the option a typo in a macro would start a program.
void keep_unknown_functions_from_the_shell() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* set = std::getenv("REGINA_OPTIONS");
    const std::string options = options_with_no_commands_as_functions(set != nullptr ? set : "");
    if (set == nullptr || options != set) setenv("REGINA_OPTIONS", options.c_str(), 1);
  });
}

// Set while the program is loaded, before any thread can read the environment.
[[maybe_unused]] const bool g_options_set = (keep_unknown_functions_from_the_shell(), true);

// The interpreter installs handlers for these, process-wide, on each thread's
// first call; they end or crash the program when a signal arrives on another
// thread. The program's handlers are put back at once. First calls on several
// threads take turns, so that none saves the interpreter's handlers as the
// program's.
constexpr int kTakenSignals[] = {SIGHUP, SIGINT, SIGTERM};

// Held while a thread's interpreter starts or ends.
std::mutex& turn() { return dos::immortal<std::mutex>(); }
// The threads with an interpreter set up, under the turn.
int g_interpreters = 0;

void set_up_keeping_signals() {
  std::lock_guard lock(turn());
  struct sigaction saved[std::size(kTakenSignals)];
  for (std::size_t i = 0; i < std::size(kTakenSignals); ++i) sigaction(kTakenSignals[i], nullptr, &saved[i]);
  regina::set_up_thread();
  struct sigaction interpreter {};
  sigaction(SIGINT, nullptr, &interpreter);
  halt::keep_interpreter_handler(interpreter);
  for (std::size_t i = 0; i < std::size(kTakenSignals); ++i) sigaction(kTakenSignals[i], &saved[i], nullptr);
  ++g_interpreters;
}

}  // namespace

std::string options_with_no_commands_as_functions(std::string_view user_options) {
  std::string options(user_options);
  constexpr std::string_view blanks = " \t\n\v\f\r";
  std::string_view rest = options, last;
  for (std::size_t word = rest.find_first_not_of(blanks); word != std::string_view::npos;
       word = rest.find_first_not_of(blanks)) {
    rest.remove_prefix(word);
    const std::size_t end = std::min(rest.find_first_of(blanks), rest.size());
    last = rest.substr(0, end);
    rest.remove_prefix(end);
  }
  if (last == kNoCommandsAsFunctions) return options;
  if (!last.empty()) options += ' ';
  options += kNoCommandsAsFunctions;
  return options;
}

namespace {

// The interpreter keeps a little of every run; renewed this often, the
// runner stays 0.2 to 0.3 MB below its size after 1,000 runs, for a fresh
// interpreter (0.2 to 0.4 ms) once in 200 runs.
constexpr unsigned kRunsBetweenFreshInterpreters = 200;

thread_local bool t_set_up = false;
thread_local unsigned t_runs = 0;

}  // namespace

void prepare_thread() {
  if (!t_set_up) {
    command_groups::watch_forks();
    keep_unknown_functions_from_the_shell();
    set_up_keeping_signals();
    t_set_up = true;
  }
  registrations::bring_thread_up_to_date();
}

bool thread_prepared() { return t_set_up; }

void run_ended_on_thread() {
  if (++t_runs < kRunsBetweenFreshInterpreters) return;
  renew_thread_interpreter();
}

namespace {

// With the turn held. Only a thread that set up an interpreter ends one.
void end_interpreter_locked() {
  t_runs = 0;
  if (!t_set_up) return;
  regina::end_thread();
  --g_interpreters;
  registrations::forget_thread();
  t_set_up = false;  // the new interpreter takes the signals again
  malloc_trim(0);    // what the ended one held goes back to the system
}

}  // namespace

void renew_thread_interpreter() {
  std::lock_guard lock(turn());
  end_interpreter_locked();
}

bool renew_thread_interpreter_if_alone() {
  if (run_in_progress()) return false;
  std::lock_guard lock(turn());
  if (g_interpreters > (t_set_up ? 1 : 0)) return false;
  end_interpreter_locked();
  return true;
}

}  // namespace rexx
