// RexxStart over the interpreter's, with what the calculators need added:
// the thread is prepared first (thread_setup.h); a source without a clause,
// which would crash the interpreter, runs as a macro that returns no value;
// a program named by file is read here, from the current directory; and an
// outermost run can be halted from another thread (halt.h) and is halted by
// the stack guard when it recurses too deeply (stack_guard.h), and by its
// memory ceiling when it takes too much (memory_ceiling.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/rexx/halt.h"
#include "platform/rexx/memory_ceiling.h"
#include "platform/rexx/regina.h"
#include "platform/rexx/rexx.h"
#include "platform/rexx/source_check.h"
#include "platform/rexx/stack_guard.h"
#include "platform/rexx/thread_setup.h"
#include "platform/rexx/trace.h"

namespace {

using namespace os2;

APIRET no_value(SHORT* return_code, PRXSTRING result) {
  if (return_code != nullptr) *return_code = 0;
  if (result != nullptr) *result = RXSTRING{0, nullptr};
  return 0;
}

// Calls the interpreter refuses before it reads a source: let it answer.
bool refused_anyway(LONG argc, LONG call_type) {
  return argc < 0 || argc > 32 || call_type < RXCOMMAND || call_type > RXFUNCTION ||
         (call_type == RXCOMMAND && argc > 1);
}

// Larger is no program a user writes; reading it whole could take all the
// memory there is, or hours for a sparse file.
constexpr off_t kMaxProgramSize = off_t{16} << 20;

// RexxStart's answer for a program that cannot be found or read (Error 3).
constexpr APIRET kNotReadable = static_cast<APIRET>(-3);

struct ProgramFile {
  std::optional<std::string> text;
  bool too_large = false;
};

// Opened without waiting, so that a FIFO by that name never blocks the run.
ProgramFile read_regular_file(PCSZ name) {
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  ProgramFile file;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (st.st_size > kMaxProgramSize) {
      file.too_large = true;
    } else {
      try {
        std::string text(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        ssize_t n = 0;
        while (got < text.size() && (n = read(fd, text.data() + got, text.size() - got)) != 0) {
          if (n > 0)
            got += static_cast<std::size_t>(n);
          else if (errno != EINTR)
            break;
        }
        if (n >= 0) {
          text.resize(got);
          file.text = std::move(text);
        }
      } catch (const std::bad_alloc&) {
      }
    }
  }
  close(fd);
  return file;
}

// Brackets a run; the end of one not nested in another is reported to the
// thread's set-up (thread_setup.h). A nested run that the interpreter jumps
// out of leaves the count high, which only means no fresh interpreter later.
thread_local int t_depth = 0;
class RunOnThread {
 public:
  RunOnThread() { ++t_depth; }
  ~RunOnThread() {
    if (--t_depth == 0) rexx::run_ended_on_thread();
  }
  RunOnThread(const RunOnThread&) = delete;
  RunOnThread& operator=(const RunOnThread&) = delete;
};

APIRET start_run(LONG argc, PRXSTRING argv, PCSZ program_name, PRXSTRING instore, PCSZ environment,
                 LONG call_type, PRXSYSEXIT exits, SHORT* return_code, PRXSTRING result) {
  auto interpreter = [&](PRXSTRING pair) {
    return rexx::regina::start(argc, argv, program_name, pair, environment, call_type, exits, return_code,
                               result);
  };
  if (refused_anyway(argc, call_type) || program_name == nullptr) return interpreter(instore);

  if (rexx::trace::wanted(instore, exits)) return rexx::trace::start_traced(instore, interpreter);
  if (instore != nullptr) {
    // A tokenized image needs no look: it was made from a source with clauses.
    // Both halves empty would send the interpreter to a macro space we never
    // fill: that is an empty source here.
    if (instore[1].strptr != nullptr) return interpreter(instore);
    if (instore[0].strptr != nullptr && rexx::has_clause({instore[0].strptr, instore[0].strlength}))
      return interpreter(instore);
    return no_value(return_code, result);
  }

  // The interpreter looks for a bare name only along REGINA_MACROS, never in
  // the current directory, where the calculators keep their programs. So the
  // file is read here and run from storage under its own name; one that
  // cannot be read is left to the interpreter, which reports it.
  auto [source, too_large] = read_regular_file(program_name);
  if (too_large) {
    std::fprintf(stderr, "%s is too large to run (more than %lld bytes)\n", program_name,
                 static_cast<long long>(kMaxProgramSize));
    if (result != nullptr) *result = RXSTRING{0, nullptr};
    return kNotReadable;
  }
  if (!source) return interpreter(nullptr);
  if (!rexx::has_clause(*source)) return no_value(return_code, result);
  RXSTRING pair[2] = {{source->size(), source->data()}, {0, nullptr}};
  const APIRET rc = interpreter(pair);
  if (pair[1].strptr != nullptr) rexx::regina::free_memory(pair[1].strptr);
  return rc;
}

}  // namespace

namespace os2 {

APIRET RexxStart(LONG argc, PRXSTRING argv, PCSZ program_name, PRXSTRING instore, PCSZ environment,
                 LONG call_type, PRXSYSEXIT exits, SHORT* return_code, PRXSTRING result) {
  dos::park_if_suspended();
  rexx::prepare_thread();
  RunOnThread run;
  const bool outermost = t_depth == 1;
  if (outermost) rexx::stack_guard::run_starting(program_name);
  rexx::halt::Run haltable(outermost);
  if (outermost) rexx::memory_ceiling::run_starting();
  const APIRET rc = start_run(argc, argv, program_name, instore, environment, call_type,
                              rexx::stack_guard::exits_for(exits), return_code, result);
  if (outermost) rexx::memory_ceiling::run_ended();
  // A run past its memory ceiling leaves that memory with the interpreter
  // (its queue, its variables): a fresh one gives it back.
  const bool renew = haltable.ended(rc);
  if (renew || (outermost && rexx::memory_ceiling::exceeded())) rexx::renew_thread_interpreter();
  if (outermost) rexx::stack_guard::run_ended();
  return rc;
}

}  // namespace os2

namespace rexx {

bool run_in_progress() { return t_depth > 0; }

}  // namespace rexx

namespace os2 {

APIRET tokenize_macro(PCSZ name, PRXSTRING instore) {
  if (instore == nullptr) return 1;
  if (instore[1].strptr != nullptr) return 0;
  char only_tokenize[] = "//T";
  RXSTRING argument{3, only_tokenize};
  SHORT return_code = 0;
  return RexxStart(1, &argument, name, instore, nullptr, RXCOMMAND, nullptr, &return_code, nullptr);
}

}  // namespace os2
