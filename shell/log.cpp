// The tee behind standard error. The pipe's reader passes each chunk on to
// the original standard error at once and writes it to the log as it comes,
// starting a new file only where a line starts, so no line is held back in
// memory where a crash would lose it.
#include "shell/log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/dos/immortal.h"
#include "shell/state_folder.h"
#include "shell/write_all.h"

namespace shell {

namespace {

// What the crash handler writes out, and where.
std::atomic<int> crash_read_fd{-1};
std::atomic<int> crash_original_fd{-1};
std::atomic<int> crash_log_fd{-1};

class LogFile {
 public:
  bool open(const std::filesystem::path& path, std::string& error) {
    path_ = path;
    return reopen(error);
  }
  int fd() const { return fd_; }

  // Starts PROGRAM.log.1 afresh when the line would take the file to its limit;
  // a line longer than a whole file goes in pieces.
  void write(std::string_view data, bool at_line_start) {
    while (!data.empty() && fd_ >= 0) {
      if (size_ + data.size() >= max_log_bytes && (at_line_start || size_ + 1 >= max_log_bytes)) rotate();
      if (fd_ < 0) return;
      const std::size_t room = max_log_bytes - 1 - size_;
      const std::size_t piece = std::min(room, data.size());
      write_all(fd_, data.substr(0, piece));  // an error (a full disk) drops the rest
      size_ += piece;
      data.remove_prefix(piece);
      at_line_start = false;
    }
  }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  bool reopen(std::string& error) {
    // Neither waiting (a FIFO by that name would block the start for good)
    // nor following a link (whose target would get the messages): only a
    // regular file, or none, is the log.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      // ENXIO: a FIFO that nobody reads.
      error = path_.string() + ": " +
              (errno == ELOOP                      ? std::string("a symbolic link, not a file")
               : errno == ENXIO || errno == EISDIR ? std::string("not a regular file")
                                                   : std::generic_category().message(errno));
      return false;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
      close();
      error = path_.string() + ": not a regular file";
      return false;
    }
    size_ = static_cast<std::size_t>(info.st_size);
    return true;
  }

  void rotate() {
    close();
    std::error_code ignored;
    std::filesystem::rename(path_, path_.string() + ".1", ignored);
    std::string error;
    reopen(error);
    if (crash_log_fd.load() >= 0 || fd_ < 0) crash_log_fd = fd_;
  }

  std::filesystem::path path_;
  int fd_ = -1;
  std::size_t size_ = 0;
};

// One tee per process, never destroyed: a process that ends by exit()
// elsewhere still has the thread reading. The descriptors are read by the
// crash handler too.
struct Tee {
  int read_fd = -1;
  int stop_fd[2] = {-1, -1};
  int original_fd = -1;
  LogFile log;
  bool logging = false;
  LineListener listener = nullptr;
  std::string partial;  // the listener's line so far
  bool at_line_start = true;
};
Tee& tee = dos::immortal<Tee>();
std::atomic<bool> listened{false};

constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_actions[std::size(crash_signals)];

// Only calls that are safe in a signal handler: what is still in the pipe
// goes out at once.
void drain_pipe() {
  static char buffer[4096];
  const int in = crash_read_fd.load();
  const int out = crash_original_fd.load();
  const int log = crash_log_fd.load();
  for (ssize_t n; in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;) {
    if (out >= 0) write_all(out, {buffer, static_cast<std::size_t>(n)});
    if (log >= 0) write_all(log, {buffer, static_cast<std::size_t>(n)});
  }
}

// A process that ends without leaving main_routine (exit() elsewhere).
void drain_at_exit() { drain_pipe(); }

// The pipe goes out, then the signal's earlier handling goes on.
void on_crash(int signal) {
  drain_pipe();
  for (std::size_t i = 0; i < std::size(crash_signals); ++i)
    if (crash_signals[i] == signal) sigaction(signal, &previous_actions[i], nullptr);
  raise(signal);
}

void catch_crashes() {
  struct sigaction action {};
  action.sa_handler = on_crash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  for (std::size_t i = 0; i < std::size(crash_signals); ++i)
    sigaction(crash_signals[i], &action, &previous_actions[i]);
}

void release_crashes() {
  for (std::size_t i = 0; i < std::size(crash_signals); ++i)
    sigaction(crash_signals[i], &previous_actions[i], nullptr);
  crash_read_fd = crash_original_fd = crash_log_fd = -1;
}

void pass_on(std::string_view chunk) {
  write_all(tee.original_fd, chunk);
  while (!chunk.empty()) {
    const std::size_t end = chunk.find('\n');
    const std::string_view piece = chunk.substr(0, end == std::string_view::npos ? chunk.size() : end + 1);
    if (tee.logging) tee.log.write(piece, tee.at_line_start);
    tee.at_line_start = piece.back() == '\n';
    if (tee.listener != nullptr) {
      tee.partial.append(piece.substr(0, piece.size() - (tee.at_line_start ? 1 : 0)));
      if (tee.at_line_start) {
        tee.listener(tee.partial);
        tee.partial.clear();
      }
    }
    chunk.remove_prefix(piece.size());
  }
}

void write_start_line(std::string_view program) {
  const std::time_t now = std::time(nullptr);
  char when[32] = "";
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  const std::string line = "--- " + std::string(program) + " started " + when + " (process " +
                           std::to_string(getpid()) + ") ---\n";
  tee.log.write(line, true);
}

void close_quietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

StderrLog::StderrLog(std::string_view program, LineListener listener) {
  const bool logging = isatty(STDERR_FILENO) != 1;
  if (!logging && listener == nullptr) return;
  std::string error;
  if (logging) {
    const auto path = state_file(program, ".log", error);
    if (!path || !tee.log.open(*path, error)) {
      std::fprintf(stderr, "%.*s: no log of these messages is kept: %s\n", static_cast<int>(program.size()),
                   program.data(), error.c_str());
      tee.log.close();
      if (listener == nullptr) return;
    } else {
      tee.logging = true;
    }
  }
  int pipe_fd[2] = {-1, -1};
  if (::pipe2(pipe_fd, O_CLOEXEC) != 0 || ::pipe2(tee.stop_fd, O_CLOEXEC) != 0 ||
      (tee.original_fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) < 0) {
    std::fprintf(stderr, "%.*s: no log of these messages is kept: %s\n", static_cast<int>(program.size()),
                 program.data(), std::generic_category().message(errno).c_str());
    close_quietly(pipe_fd[0]);
    close_quietly(pipe_fd[1]);
    close_quietly(tee.stop_fd[0]);
    close_quietly(tee.stop_fd[1]);
    tee.log.close();
    tee = Tee{};
    return;
  }
  std::fflush(stderr);
  ::fcntl(pipe_fd[0], F_SETFL, O_NONBLOCK);
  ::dup2(pipe_fd[1], STDERR_FILENO);  // fd 2 is inherited by the editor, as before
  ::close(pipe_fd[1]);
  tee.read_fd = pipe_fd[0];
  tee.listener = listener;
  if (tee.logging) write_start_line(program);
  crash_read_fd = tee.read_fd;
  crash_original_fd = tee.original_fd;
  crash_log_fd = tee.logging ? tee.log.fd() : -1;
  catch_crashes();
  static const bool at_exit = (std::atexit(drain_at_exit), true);
  (void)at_exit;
  thread_ = std::thread(&StderrLog::run, this);
  listened = listener != nullptr;
}

bool stderr_listened() { return listened.load(); }

StderrLog::~StderrLog() {
  if (!thread_.joinable()) return;
  listened = false;
  std::fflush(stderr);
  ::dup2(tee.original_fd, STDERR_FILENO);
  const char stop = 0;
  write_all(tee.stop_fd[1], {&stop, 1});
  thread_.join();
  release_crashes();
  if (!tee.partial.empty() && tee.listener != nullptr) tee.listener(tee.partial);
  close_quietly(tee.read_fd);
  close_quietly(tee.stop_fd[0]);
  close_quietly(tee.stop_fd[1]);
  close_quietly(tee.original_fd);
  tee.log.close();
  tee = Tee{};
}

// Until told to stop, then what is left in the pipe; an editor still
// running may keep its end open, so the end of the pipe is not waited for.
void StderrLog::run() {
  char buffer[4096];
  bool stopping = false;
  for (;;) {
    pollfd watched[2] = {{tee.read_fd, POLLIN, 0}, {tee.stop_fd[0], POLLIN, 0}};
    if (!stopping && ::poll(watched, 2, -1) < 0 && errno != EINTR) return;
    stopping = stopping || (watched[1].revents & POLLIN) != 0;
    const ssize_t n = ::read(tee.read_fd, buffer, sizeof buffer);
    if (n > 0) {
      pass_on(std::string_view(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    if (n == 0 || stopping || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
  }
}

}  // namespace shell
