// The messages of a program started from the desktop, kept where the user
// can find them. A program's standard error (fd 2) becomes a pipe that a
// thread of ours reads: every byte still goes on to the original standard
// error, and, when that is not a terminal, also to the log file
// PROGRAM.log in the state folder (state_folder.h), which is rotated once,
// to PROGRAM.log.1, before it reaches max_log_bytes. Whatever writes to fd 2
// is caught: our own lines, the interpreter's messages, the editor's.
//
// The thread never waits for the disk: a log that cannot be written (a full
// disk) loses those lines and nothing else. Lines still in the pipe when the
// program crashes are written out by the crash's signal handler before the
// program dies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

namespace shell {

inline constexpr std::size_t max_log_bytes = 1000 * 1000;

// Called on the log's thread with each complete line (without its line
// end): tovalin6 shows them in its console too. It must not write to
// standard error, and should not wait long.
using LineListener = void (*)(std::string_view line);

// True while a StderrLog with a listener runs: a line written to standard
// error then reaches the listener without further ado.
bool stderr_listened();

class StderrLog {
 public:
  // Starts it for `program` when standard error is not a terminal, or when
  // there is a listener; else does nothing. Call before anything writes to
  // standard error. If the log cannot be kept, says so there in one line.
  explicit StderrLog(std::string_view program, LineListener listener = nullptr);
  // Everything written until now is passed on; fd 2 is the original again.
  ~StderrLog();
  StderrLog(const StderrLog&) = delete;
  StderrLog& operator=(const StderrLog&) = delete;

  bool active() const { return thread_.joinable(); }

 private:
  void run();

  std::thread thread_;
};

}  // namespace shell
