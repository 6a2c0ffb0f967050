/*
 * Works out a path from the environment afresh at each call, XDG_DATA_HOME before HOME, without
 * checking that the folder exists or creating it.
 */
#include "shell/macro_folder.h"

#include <cstdlib>

namespace shell {

std::optional<std::filesystem::path> user_macro_folder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "tovalin";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".local/share/tovalin";
  return std::nullopt;
}

}  // namespace shell
