/*
 * Turns the outcome of a macro run into a reason in words. While the run goes on, error_exit hands
 * the interpreter's trace text to note_trace_line, which gathers error lines per thread.
 * Afterwards judge_run weighs the macro's load state, the return code, those lines and the result;
 * an empty reason means success. The last judgement sits behind a lock, since one thread stores it
 * and another reads it.
 */
#include "macro/run_failure.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "macro/macro_table.h"
#include "macro/result_text.h"
#include "macro/state.h"
#include "platform/dos/immortal.h"
#include "platform/rexx/stack_guard.h"

namespace macro {

using namespace os2;

namespace {

constexpr std::size_t kept_error_lines = 4;
constexpr LONG halted_rc = -4;  // the HALT condition, error 4
constexpr PCSZ error_exit_name = "TOVALINERRORS";

thread_local std::vector<std::string> error_lines;

// The runner may still judge a run while the process ends.
struct Last {
  std::mutex lock;
  RunFailure failure;
};
Last& last() { return dos::immortal<Last>(); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.remove_suffix(1);
  return text;
}

std::string not_ready_reason(int macro) {
  switch (macro_images[macro].state) {
    case ImageState::missing: return "it is missing or cannot be read";
    case ImageState::broken: return "it has a REXX error";
    case ImageState::unchecked:
    case ImageState::sound: return "halted";  // while it was being tokenized
    default: return "it is not loaded";
  }
}

std::string joined(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::string why(int macro, LONG rc, const RXSTRING* result, const char* buffer,
                std::span<const std::string> lines) {
  // Tested first because the return code of a macro that never ran misleads: the runner answers -1
  // for a missing one, which would read as "REXX error 1".
  if (!macro_ready(macro)) return not_ready_reason(macro);
  if (rc > 0) return "the interpreter refused it (" + std::to_string(rc) + ")";
  if (rc == halted_rc) return "halted";
  // With no lines gathered, an rc of -42 gives "REXX error 42"; -4 was answered above as a halt.
  if (rc < 0) return lines.empty() ? "REXX error " + std::to_string(-rc) : joined(lines);
  if (result == nullptr) return {};
  if (result->strptr == nullptr) return "no value";
  // A value that does not fit the buffer comes back in storage the interpreter allocated, so a
  // foreign pointer also means too long.
  if (result->strptr != buffer || result->strlength > max_result_length)
    return "result longer than " + std::to_string(max_result_length) + " characters";
  return std::string(not_text_reason({result->strptr, result->strlength}));
}

struct SioString {
  RXSTRING text;
};

LONG error_exit(LONG function, LONG subfunction, PEXIT parameters) {
  if (function != RXSIO || subfunction != RXSIOTRC || parameters == nullptr) return RXEXIT_NOT_HANDLED;
  const RXSTRING& s = reinterpret_cast<SioString*>(parameters)->text;
  // The traceback of a run a guard stopped: a line per level.
  if (rexx::stack_guard::run_stopped()) return RXEXIT_HANDLED;
  const std::string_view text =
      s.strptr != nullptr ? std::string_view(s.strptr, s.strlength) : std::string_view();
  note_trace_line(text);
  // An RXSTRING need not end in a NUL, so its length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  return RXEXIT_HANDLED;
}

}  // namespace

std::string RunFailure::text() const { return failed() ? macro + " failed: " + why : std::string(); }

RunFailure judge_run(int macro, LONG rc, const RXSTRING* result, const char* buffer,
                     std::span<const std::string> lines) {
  if (macro < 0 || macro >= macro_count) return {};
  std::string reason = why(macro, rc, result, buffer, lines);
  if (reason.empty()) return {};
  return RunFailure{macro_names[macro], std::move(reason)};
}

// The interpreter's messages start "Error N running ..." and "Error N.M: ...".
void note_trace_line(std::string_view text) {
  const std::string_view line = trimmed(text);
  // A line such as "Error 42 running ..." is kept; traced source lines do not start that way and
  // are dropped, as is anything after the fourth kept line.
  if (!line.starts_with("Error ") || error_lines.size() >= kept_error_lines) return;
  error_lines.emplace_back(line);
}

void drop_error_lines() { error_lines.clear(); }

std::vector<std::string> take_error_lines() { return std::exchange(error_lines, {}); }

PRXSYSEXIT error_exits() {
  static RXSYSEXIT exits[] = {{error_exit_name, RXSIO}, {nullptr, RXENDLST}};
  // A static in a function is initialized once even when threads arrive together, so the exit is
  // registered a single time, before the list is first handed out.
  static const bool registered = (RexxRegisterExitExe(error_exit_name, error_exit, nullptr), true);
  (void)registered;
  return exits;
}

void set_last_failure(RunFailure failure) {
  std::lock_guard guard(last().lock);
  last().failure = std::move(failure);
}

RunFailure last_failure() {
  std::lock_guard guard(last().lock);
  // The copy is made before the guard releases the lock.
  return last().failure;
}

}  // namespace macro
