/*
 * Starts programs with fork and exec, reads what they use and map from /proc, and pushes files out
 * of the page cache. A launch with a trace file runs under strace, and opened_files() later turns
 * that trace into a list; it and mapped_files() both give sorted paths without duplicates, in the
 * form evict() takes. launch() notes its pid in last_launched so that end_last() can clean up
 * without being given one, and end() clears the note again.
 */
#include "bench/screen_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "bench/screen_x.h"

namespace bench {

namespace {

// In a traced run this is strace's pid, not the program's; -1 when nothing is left to end.
pid_t last_launched = -1;

std::string strace_path() {
  for (const char* p : {"/usr/bin/strace", "/bin/strace"})
    if (access(p, X_OK) == 0) return p;
  return {};
}

bool regular(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

}  // namespace

bool have_strace() { return !strace_path().empty(); }

void end_last() {
  if (last_launched <= 0) return;
  // The child goes first: SIGKILL on strace can leave the traced program running, and once strace
  // is reaped its /proc entry no longer leads to the child.
  if (const pid_t child = traced_child(last_launched); child > 0) kill(child, SIGKILL);
  end(last_launched);
  last_launched = -1;
}

pid_t launch(const Command& command, const std::string& dir, const std::string& trace_to) {
  std::vector<std::string> args;
  if (!trace_to.empty())
    args = {strace_path(), "-f", "-qq", "-e", "trace=open,openat,execve", "-o", trace_to};
  args.insert(args.end(), command.argv.begin(), command.argv.end());
  // These pointers reach into the strings of args, so args must not change from here on. execv
  // needs the closing null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) fail("cannot fork");
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // _exit skips the exit handlers and stdio buffers copied from the parent. launch() returns a
    // pid even then; the failure shows only as an early exit with 127.
    if (chdir(dir.c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  last_launched = pid;
  return pid;
}

pid_t traced_child(pid_t strace_pid) {
  std::ifstream children("/proc/" + std::to_string(strace_pid) + "/task/" + std::to_string(strace_pid) +
                         "/children");
  pid_t child = -1;
  // Only the first pid listed is read. With an empty or missing file the extraction stops before
  // it writes, so child stays -1.
  children >> child;
  return child;
}

void end(pid_t pid) {
  kill(pid, SIGKILL);
  // Reaps the process so that no zombie stays behind; this works only for a direct child of the
  // tool.
  waitpid(pid, nullptr, 0);
  if (pid == last_launched) last_launched = -1;
}

// The first field of schedstat is the time the task has run, in ns: finer
// than getrusage, which counts in scheduler ticks.
long long cpu_ns(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(tasks.c_str());
  if (d == nullptr) return 0;
  long long total = 0;
  while (const dirent* entry = readdir(d)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    long long ns = 0;
    // A thread that ended since readdir() named it has no readable file and adds nothing.
    if (stat >> ns) total += ns;
  }
  closedir(d);
  return total;
}

long peak_rss_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return 0;
}

// Lines such as: 1234 openat(AT_FDCWD, "/etc/fonts/fonts.conf", O_RDONLY|O_CLOEXEC) = 3
std::vector<std::string> opened_files(const std::string& trace, const std::string& dir) {
  std::set<std::string> files;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.rfind(") = ");
    // A failed call ends in something like ") = -1 ENOENT", so a minus sign right after the match
    // drops the line; the sample above has 3 there.
    if (eq == std::string::npos || line.compare(eq + 4, 1, "-") == 0) continue;
    const std::size_t open = line.find('"');
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) continue;
    std::string path = line.substr(open + 1, close - open - 1);
    // A relative path counts from the directory launch() changed into. Resolving links afterwards
    // lets one file reached by two names enter the set once.
    if (!path.starts_with('/')) path = dir + "/" + path;
    if (char* real = realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
    if (regular(path)) files.insert(path);
  }
  return {files.begin(), files.end()};
}

std::vector<std::string> mapped_files(pid_t pid) {
  std::set<std::string> files;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (regular(path)) files.insert(path);
  }
  return {files.begin(), files.end()};
}

double evict(const std::vector<std::string>& files) {
  std::size_t pages = 0, resident = 0;
  const long page = sysconf(_SC_PAGESIZE);
  for (const std::string& path : files) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    struct stat s {};
    if (fstat(fd, &s) == 0 && s.st_size > 0) {
      const auto size = static_cast<std::size_t>(s.st_size);
      void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
      if (map != MAP_FAILED) {
        // mincore() fills one byte per page, a partly used last page included: 10000 bytes with
        // 4096-byte pages need 3.
        std::vector<unsigned char> in((size + static_cast<std::size_t>(page) - 1) /
                                      static_cast<std::size_t>(page));
        if (mincore(map, size, in.data()) == 0) {
          pages += in.size();
          resident += static_cast<std::size_t>(
              std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
        }
        munmap(map, size);
      }
    }
    close(fd);
  }
  // When no page could be measured the answer is 1.0, the same as everything still resident.
  return pages == 0 ? 1.0 : static_cast<double>(resident) / static_cast<double>(pages);
}

}  // namespace bench
