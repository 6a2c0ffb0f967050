// The log of standard error, in processes of their own: each child points
// its standard error at a file (as a desktop start does), keeps the log and
// writes; the parent reads the file, the log, and how the child ended.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/log.h"
#include "tests/support/work_folder.h"

namespace {

namespace fs = std::filesystem;

class LogFolder : public test_support::WorkFolder {
 public:
  LogFolder() : WorkFolder("tovalin-log") { fs::create_directories(path() / "state" / "tovalin"); }
  std::string log(std::string_view suffix = "") const {
    return read("state/tovalin/tovalin4.log" + std::string(suffix));
  }
  fs::path log_path(std::string_view suffix = "") const {
    return path() / "state" / "tovalin" / ("tovalin4.log" + std::string(suffix));
  }
};

// Runs `body` in a child whose standard error is the file "stderr", with the
// log started as the program starts it; the child's wait status.
int in_child(const LogFolder& folder, const std::function<void()>& body,
             shell::LineListener listener = nullptr, int (*verdict)() = nullptr) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_STATE_HOME", (folder.path() / "state").c_str(), 1);
    const int err = open((folder.path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, STDERR_FILENO);
    close(err);
    {
      const shell::StderrLog log("tovalin4", listener);
      body();
    }
    std::_Exit(verdict ? verdict() : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// The log without its first line, which says when the program started.
std::string after_start_line(const std::string& log) {
  const std::size_t end = log.find('\n');
  return end == std::string::npos ? std::string() : log.substr(end + 1);
}

TEST(StderrLog, KeepsEveryLineOfStandardErrorAsItGoesOn) {
  LogFolder folder;
  const int status = in_child(folder, [] {
    std::fprintf(stderr, "tovalin4: one\n");
    ::write(STDERR_FILENO, "two, in ", 8);
    ::write(STDERR_FILENO, "pieces\nthree\n", 13);
    std::fprintf(stderr, "no line end");
  });
  ASSERT_TRUE(WIFEXITED(status));
  const std::string written = "tovalin4: one\ntwo, in pieces\nthree\nno line end";
  EXPECT_EQ(folder.read("stderr"), written);
  const std::string log = folder.log();
  EXPECT_TRUE(log.starts_with("--- tovalin4 started ")) << log;
  EXPECT_EQ(after_start_line(log), written);
}

TEST(StderrLog, KeepsWhatWasWrittenJustBeforeACrash) {
  LogFolder folder;
  const int status = in_child(folder, [] {
    std::fprintf(stderr, "last words\n");
    std::abort();
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_EQ(after_start_line(folder.log()), "last words\n");
  EXPECT_EQ(folder.read("stderr"), "last words\n");
}

TEST(StderrLog, RotatesOnceBeforeTheLogReachesItsLimit) {
  LogFolder folder;
  const std::string old(shell::max_log_bytes - 100, 'o');
  folder.write("state/tovalin/tovalin4.log.1", "older still\n");
  folder.write("state/tovalin/tovalin4.log", old + "\n");
  const std::string line(60, 'n');
  in_child(folder, [&] {
    for (int i = 0; i < 3; ++i) std::fprintf(stderr, "%s\n", line.c_str());
  });
  // The old log went to .1, over the older one; the new one starts at a line.
  EXPECT_EQ(folder.log(".1").substr(0, old.size() + 1), old + "\n");
  EXPECT_LT(fs::file_size(folder.log_path(".1")), shell::max_log_bytes);
  const std::string log = folder.log();
  EXPECT_LT(log.size(), shell::max_log_bytes);
  EXPECT_NE(log.find(line + "\n" + line + "\n"), std::string::npos) << log.size();
  EXPECT_TRUE(log.starts_with("--- ") || log.starts_with(line)) << log.substr(0, 80);
}

// A full disk loses the log's lines, never the program's time or its
// standard error. The log's writes fail past a file size limit, as on a
// full disk; standard error is a FIFO read here, which no such limit binds.
TEST(StderrLog, AFullDiskLosesOnlyTheLog) {
  LogFolder folder;
  const fs::path errors = folder.path() / "stderr";
  ASSERT_EQ(mkfifo(errors.c_str(), 0600), 0);
  // Opened before the fork, with no thread running: the child's lines (some
  // 9 KB) wait in the FIFO until it has ended.
  const int reader = open(errors.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const int status = in_child(folder, [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &small);
    for (int i = 0; i < 1000; ++i) std::fprintf(stderr, "line %d\n", i);
  });
  std::string said;
  char buffer[4096];
  for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(got));
  close(reader);
  ASSERT_TRUE(WIFEXITED(status));
  int lines = 0;
  for (const char c : said) lines += c == '\n';
  ASSERT_EQ(lines, 1000);
  EXPECT_TRUE(said.ends_with("line 999\n"));
  EXPECT_LE(fs::file_size(folder.log_path()), 4096u);
}

// tovalin6 hears every line, the last even without its line end.
std::vector<std::string> heard;  // each child's own copy

TEST(StderrLog, HandsEachLineToItsListener) {
  LogFolder folder;
  const int status = in_child(
      folder,
      [] {
        std::fprintf(stderr, "a\nb");
        std::fprintf(stderr, "c\nd");
      },
      [](std::string_view line) { heard.emplace_back(line); },
      [] {
        return heard == std::vector<std::string>{"a", "bc", "d"} ? 0 : 3;
      });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.read("stderr"), "a\nbc\nd");
}

// A FIFO, a symbolic link or a folder where the log would be: the program
// neither waits nor follows the link, says once that it keeps no log, and
// its messages still reach standard error.
TEST(StderrLog, AnOddFileInItsPlaceIsRefusedOnce) {
  enum class Odd { fifo, symlink, folder };
  struct Case {
    Odd odd;
    const char* why;
  };
  const Case cases[] = {{Odd::fifo, "not a regular file"},  // no reader: not even opened
                        {Odd::symlink, "a symbolic link, not a file"},
                        {Odd::folder, "not a regular file"}};
  for (const Case& c : cases) {
    LogFolder folder;
    const fs::path target = folder.path() / "elsewhere";
    switch (c.odd) {
      case Odd::fifo: ASSERT_EQ(mkfifo(folder.log_path().c_str(), 0600), 0); break;
      case Odd::symlink:
        folder.write("elsewhere", "kept\n");
        fs::create_symlink(target, folder.log_path());
        break;
      case Odd::folder: fs::create_directory(folder.log_path()); break;
    }
    const int status = in_child(folder, [] { std::fprintf(stderr, "a message\n"); });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string said = folder.read("stderr");
    const std::string refusal = "tovalin4: no log of these messages is kept: " + folder.log_path().string() + ": " + c.why + "\n";
    EXPECT_EQ(said, refusal + "a message\n") << static_cast<int>(c.odd);
    if (c.odd == Odd::symlink) {
      EXPECT_EQ(folder.read("elsewhere"), "kept\n");
    }
  }
}

}  // namespace
