// The macro runner and the synchronous run. A result reaches its target only
// when the interpreter placed it in the target's own buffer (at most 20
// characters) and is text; a failed run, a run without a value, a longer
// result and one that is not text (a NUL byte, invalid UTF-8) all leave
// "Error" there, so the accumulator always holds a defined text.
#include "macro/runner.h"

#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "macro/busy_pointer.h"
#include "macro/checker.h"
#include "macro/macro_table.h"
#include "macro/messages.h"
#include "macro/result_text.h"
#include "macro/run_failure.h"
#include "macro/state.h"
#include "macro/tell.h"
#include "macro/variant.h"
#include "platform/dos/shared_processor.h"
#include "platform/rexx/memory_ceiling.h"
#include "platform/rexx/result_area.h"
#include "platform/rexx/stack_guard.h"
#include "shell/fatal.h"
#include "shell/program.h"

namespace macro {

using namespace os2;

namespace {

// Process-wide, not the keypad's: the runner thread reads the request and
// may still run a macro after the window is gone (the process ends without
// waiting for it).
RunRequest request;
// What the runner is woken for: the request, the images' check, or both.
std::atomic<bool> run_wanted{false};
std::atomic<bool> image_check_wanted{false};
// A halt asked for the request. The halt reaches whatever the runner has in
// the interpreter then, which may be the tokenizing of the macro or the
// images' check before the run: that ends with the halt spent on it (its
// interpreter renewed), so the run must not start afterwards.
std::atomic<bool> halt_wanted{false};
HWND image_check_frame = 0;  // written before the check is wanted, read after
HEV wake_event = 0;
TID runner_tid = 0;
// The runner as the main thread's partner on one processor; only the main
// thread touches it, once the runner has told its id.
dos::ProcessorPartner runner_partner;
std::atomic<int> runner_kernel_tid{0};
// Set by the runner while it performs a run, until its completion is posted.
std::atomic<bool> performing{false};
bool runner_started = false;
thread_local bool t_on_runner = false;
// Written by the run on the runner, read by its completion on the main
// thread: the posted message orders the two.
std::string told_result;

constexpr PCSZ environment = "Calculator";
// The interpreter stores a NUL behind a result that it places in our buffer,
// so a 20-character result needs 21 offered.
constexpr ULONG result_offer = max_result_length + 1;

void store_error(RXSTRING& target, char* buffer) {
  const ULONG length = sizeof error_text - 1;
  std::memcpy(buffer, error_text, length + 1);
  target.strptr = buffer;
  target.strlength = length;
}

// What the interpreter left in `result` becomes the target's text when it is
// a value in the target's own buffer; the area frees anything else.
void store_result(RXSTRING& target, LONG rc, const rexx::ResultArea& result, char* buffer) {
  if (rc != 0 || !result.has_value() || !result.in_place() || result.text().size() > max_result_length ||
      !not_text_reason(result.text()).empty())
    return store_error(target, buffer);
  const ULONG length = static_cast<ULONG>(result.text().size());
  buffer[length] = '\0';
  target.strptr = buffer;
  target.strlength = length;
}

std::string memory_ceiling_reason() {
  return "used more than its memory ceiling of " + std::to_string(rexx::memory_ceiling::ceiling() >> 20) +
         " MB and was halted";
}

LONG start(int macro, LONG argument_count, const RXSTRING (&arguments)[2], PRXSYSEXIT exits,
           RXSTRING* result) {
  constexpr LONG halted = -4;
  switch (make_macro_ready(macro)) {
    case ImageState::ready: break;
    case ImageState::unchecked:
    case ImageState::sound: return halted;  // while it was being tokenized
    default: return -1;
  }
  if ((t_on_runner && halt_wanted) || check_halt_wanted()) return halted;
  RXSTRING argv[2] = {arguments[0], arguments[1]};
  SHORT return_code = 0;
  const auto rc =
      static_cast<LONG>(RexxStart(argument_count, argv, macro_names[macro], macro_images[macro].instore,
                                  environment, RXFUNCTION, exits, &return_code, result));
  // Failed even when the macro trapped the halt and returned a value.
  if (rexx::memory_ceiling::exceeded()) {
    tell(std::string(macro_names[macro]) + " " + memory_ceiling_reason() + "; the run failed");
    return rc != 0 ? rc : halted;
  }
  if (!rexx::stack_guard::tripped()) return rc;
  tell(std::string(macro_names[macro]) + " recursed too deeply and was halted; the run failed");
  return rc != 0 ? rc : halted;
}

void end_exhausted(const char* macro) {
  const std::string_view name = variant().name;
  shell::fatal_exit(std::string(name) + ": " + macro +
                    " recursed too deeply, past its halt, and used up its stack; the calculator ends");
}

// Why the run failed, for the display's tooltip; said on standard error too
// when the interpreter said nothing itself (its errors it prints, a halt the
// user asked for, a macro that could not be loaded was said at its load).
void record_failure(const RunRequest& run, LONG rc, const RXSTRING& result, const char* buffer) {
  RunFailure failure =
      judge_run(run.macro, rc, run.target != nullptr ? &result : nullptr, buffer, take_error_lines());
  if (rexx::memory_ceiling::exceeded())
    failure = RunFailure{macro_names[run.macro], "it " + memory_ceiling_reason()};
  else if (rexx::stack_guard::tripped())
    failure = RunFailure{macro_names[run.macro], "it recursed too deeply and was halted"};
  if (rc > 0)
    tell(std::string("the interpreter refused to run ") + macro_names[run.macro] + " (" + std::to_string(rc) +
         ")");
  else if (rc == 0 && failure.failed())
    tell(failure.text());
  set_last_failure(std::move(failure));
}

void perform(const RunRequest& run) {
  char* buffer = run.target != nullptr ? run.target->strptr : nullptr;
  rexx::ResultArea result(std::span(buffer, buffer != nullptr ? result_offer : 0));
  drop_error_lines();
  told_result.clear();
  const LONG rc = start(run.macro, run.argument_count, run.arguments,
                        variant().exits != nullptr ? variant().exits : error_exits(),
                        run.target != nullptr ? result.offer() : nullptr);
  record_failure(run, rc, result.left(), buffer);
  if (variant().hooks.run_ended) variant().hooks.run_ended();
  if (run.target != nullptr) store_result(*run.target, rc, result, buffer);
}

}  // namespace

APIRET queue_run(int macro, const RXSTRING& argument1, const RXSTRING* argument2, RXSTRING* target,
                 ULONG completion) {
  if (!begin_run()) return ERROR_INVALID_PARAMETER;
  request.arguments[0] = argument1;
  if (argument2 != nullptr) {
    request.arguments[1] = *argument2;
    request.argument_count = 2;
  } else {
    request.argument_count = 1;
  }
  request.macro = macro;
  request.target = target;
  request.completion = completion;
  request.frame = shell::frame_window();
  halt_wanted = false;
  run_wanted = true;
  show_busy_pointer();
  if (runner_tid == 0) {
    // No runner: the run fails at once rather than leaving the keys held
    // back behind a run that never comes.
    if (target != nullptr) store_error(*target, target->strptr);
    set_last_failure(RunFailure{macro_names[macro], "the thread that runs the macros could not be started"});
    WinPostMsg(request.frame, completion, nullptr, nullptr);
    return ERROR_INVALID_PARAMETER;
  }
  // The runner, woken on this processor, runs the macro at once, and the
  // answer of a short run is posted before this thread runs again: no
  // processor has to wake for the run, none for its answer.
  runner_partner.set(runner_kernel_tid.load());
  const bool together = runner_partner.bring_to_caller();
  const APIRET posted = DosPostEventSem(wake_event);
  if (posted != NO_ERROR || !together) return posted;
  runner_partner.let_run();
  // Not over yet (or not begun): a long run is not kept on the keypad's processor.
  if (run_wanted.load() || performing.load()) runner_partner.set_free();
  return posted;
}

void check_images_on_runner() {
  if (runner_tid == 0 || image_check_wanted) return;
  image_check_queued();
  image_check_frame = shell::frame_window();
  image_check_wanted = true;
  DosPostEventSem(wake_event);
}

void start_runner() {
  if (runner_started) return;
  runner_started = true;
  wake_event = 0;
  if (DosCreateEventSem(nullptr, &wake_event, 0, FALSE) != NO_ERROR ||
      DosCreateThread(&runner_tid, macro_runner, wake_event, CREATE_READY, macro_thread_stack) != NO_ERROR) {
    runner_tid = 0;
    tell("cannot start the thread that runs the macros; their keys will show Error");
  }
}

void guard_macro_stack() {
  rexx::stack_guard::on_exhausted(end_exhausted);
  rexx::stack_guard::arm(macro_stack_depth);
}

void macro_runner(ULONG event) {
  t_on_runner = true;
  runner_kernel_tid = dos::kernel_thread_id();
  guard_macro_stack();
  for (;;) {
    DosWaitEventSem(event, SEM_INDEFINITE_WAIT);
    ULONG posts = 0;
    DosResetEventSem(event, &posts);
    if (image_check_wanted.exchange(false)) {
      check_unchecked_images();
      WinPostMsg(image_check_frame, UM_IMAGES_CHECKED, nullptr, nullptr);
    }
    // Marked before the request is taken, so that the main thread never sees
    // a run neither wanted nor performing while it is about to start.
    performing = true;
    if (!run_wanted.exchange(false)) {
      performing = false;
      continue;
    }
    if (variant().hooks.run_starting) variant().hooks.run_starting();
    // A copy: nothing below reads the request the main thread may fill next.
    const RunRequest run = request;
    perform(run);
    WinPostMsg(run.frame, run.completion, nullptr, nullptr);
    performing = false;
  }
}

bool tell_whole_result(std::string_view text) {
  if (!t_on_runner) return false;
  told_result.assign(text);
  return true;
}

std::string take_told_result() {
  std::string told = std::move(told_result);
  told_result.clear();
  return told;
}

TID runner_thread_id() { return runner_tid; }

void want_run_halted() { halt_wanted = true; }

bool on_runner_thread() { return t_on_runner; }

const RunRequest& run_request() { return request; }

LONG run_macro_sync(int macro, const RXSTRING& argument1, const RXSTRING* argument2, RXSTRING* result) {
  const RXSTRING arguments[2] = {argument1, argument2 != nullptr ? *argument2 : RXSTRING{0, nullptr}};
  return start(macro, argument2 != nullptr ? 2 : 1, arguments, variant().check_exits, result);
}

}  // namespace macro
