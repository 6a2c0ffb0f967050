/*
 * Turns the environment into paths under one per-user folder; a failure comes back as nullopt with
 * its reason in the caller's string. The environment is read afresh at each call, and state_file
 * passes on state_folder's failure unchanged.
 */
#include "shell/state_folder.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace shell {

namespace {

std::optional<std::filesystem::path> base_folder() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg);
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local" / "state";
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> state_folder(std::string& error) {
  const std::optional<std::filesystem::path> base = base_folder();
  if (!base) {
    error = "no folder for the state: neither XDG_STATE_HOME nor HOME is an absolute path";
    return std::nullopt;
  }
  std::error_code ec;
  // A failure here is not checked: the mkdir below then fails too and reports why.
  std::filesystem::create_directories(*base, ec);
  const std::filesystem::path folder = *base / "tovalin";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot make " + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // EEXIST also stands for a plain file of that name, which this turns away.
  if (!std::filesystem::is_directory(folder, ec)) {
    error = folder.string() + " is not a folder";
    return std::nullopt;
  }
  return folder;
}

bool first_to_say_folder_fault() {
  static std::atomic<bool> said{false};
  // exchange returns the old value, so only one of several racing threads gets true.
  return !said.exchange(true);
}

std::optional<std::filesystem::path> state_file(std::string_view program, std::string_view suffix,
                                                std::string& error) {
  std::optional<std::filesystem::path> folder = state_folder(error);
  if (!folder) return std::nullopt;
  return *folder / (std::string(program) + std::string(suffix));
}

}  // namespace shell
