// DosExecPgm, synchronous only: posix_spawn and waitpid with an argument
// vector, so no shell ever sees a name. The argument block is
// "name\0argument\0...\0\0": each string after the name reaches the program
// as one argument, so "name\0argument string\0\0" passes the string whole.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/threads.h"

extern char** environ;

namespace {

using namespace os2;

// "A=1\0B=2\0\0" into its strings.
std::vector<std::string> environment_strings(PCSZ block) {
  std::vector<std::string> strings;
  for (PCSZ at = block; *at != '\0'; at += std::strlen(at) + 1) strings.emplace_back(at);
  return strings;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

void tell_failure(PCHAR failure_name, LONG failure_size, std::string_view name) {
  if (failure_name == nullptr || failure_size <= 0) return;
  const std::size_t n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(failure_size) - 1);
  std::memcpy(failure_name, name.data(), n);
  failure_name[n] = '\0';
}

APIRET from_spawn_errno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    case ENOMEM:
    case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_PARAMETER;
  }
}

// The child starts with the default handling of the signals the calculator
// may have taken over, and with nothing blocked.
struct SpawnAttributes {
  posix_spawnattr_t attributes;
  SpawnAttributes() {
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGCHLD}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

inline constexpr ULONG kEnded = 0, kKilled = 1, kNotStarted = 2;

bool is_executable_file(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Finds `name` as posix_spawnp would (a name with a slash as it is, else along
// PATH), but beforehand: where the spawn is emulated by a full fork, as under
// valgrind, a program that cannot be found would otherwise only show as an
// exit status of 127. Gives the path, or empty with `error` set.
std::string find_program(const std::string& name, int& error) {
  error = ENOENT;
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) {
    if (is_executable_file(name)) return name;
    error = access(name.c_str(), F_OK) == 0 ? EACCES : ENOENT;
    return {};
  }
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (is_executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

// Runs `path` (looked up on PATH like posix_spawnp) with `argv` and waits for it. 0, or the
// errno that kept it from starting.
int run(PCSZ path, std::vector<std::string>& argv, PCSZ environment, RESULTCODES& results) {
  auto args = pointers_to(argv);
  std::vector<std::string> env_strings;
  std::vector<char*> env;
  if (environment != nullptr) {
    env_strings = environment_strings(environment);
    env = pointers_to(env_strings);
  }
  int error = 0;
  const std::string program = find_program(path, error);
  if (program.empty()) {
    results = {kNotStarted, static_cast<ULONG>(error)};
    return error;
  }
  SpawnAttributes spawn;
  dos::detail::BlockingCall blocking;  // parks here afterwards if suspended meanwhile
  pid_t child = 0;
  error = posix_spawn(&child, program.c_str(), nullptr, &spawn.attributes, args.data(),
                      environment != nullptr ? env.data() : environ);
  if (error != 0) {
    results = {kNotStarted, static_cast<ULONG>(error)};
    return error;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    results = {kKilled, static_cast<ULONG>(WTERMSIG(status))};
  } else {
    results = {kEnded, static_cast<ULONG>(WEXITSTATUS(status))};
  }
  return 0;
}

}  // namespace

namespace os2 {

APIRET DosExecPgm(PCHAR failure_name, LONG failure_size, ULONG flags, PCSZ arguments, PCSZ environment,
                  RESULTCODES* results, PCSZ program) {
  dos::park_if_suspended();
  if (program == nullptr || flags != EXEC_SYNC) return ERROR_INVALID_PARAMETER;
  RESULTCODES local{};
  RESULTCODES& out = results != nullptr ? *results : local;
  // The program sees the block's name first, then each of its arguments.
  std::vector<std::string> argv{arguments != nullptr ? arguments : program};
  if (arguments != nullptr)
    for (PCSZ at = arguments + std::strlen(arguments) + 1; *at != '\0'; at += std::strlen(at) + 1)
      argv.emplace_back(at);
  const int error = run(program, argv, environment, out);
  if (error == 0) return NO_ERROR;
  tell_failure(failure_name, failure_size, program);
  return from_spawn_errno(error);
}

}  // namespace os2
