#include "tools/keys/shipped_macros.h"

#include <stdlib.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "shell/shipped_macros.h"

namespace keys {

namespace fs = std::filesystem;

namespace {

// Where the shipped macros are: the driver is a tool of the source tree and
// runs beside it, so the build names the folder.
const fs::path shipped_folder{TOVALIN_SHIPPED_MACROS};

bool ends_with(const fs::path& file, std::string_view suffix) {
  return file.filename().string().ends_with(suffix);
}

// True when the current folder has a file (of any kind, a dangling link
// included) by the name of one of the shipped ones with `suffix`.
bool holds_any(std::string_view suffix, std::error_code& error) {
  for (const auto& entry : fs::directory_iterator(shipped_folder, error)) {
    if (!ends_with(entry.path(), suffix)) continue;
    std::error_code ignored;
    if (fs::symlink_status(entry.path().filename(), ignored).type() != fs::file_type::not_found) return true;
  }
  return false;
}

}  // namespace

ShippedMacros::~ShippedMacros() {
  if (copy_.empty()) return;
  std::error_code ignored;
  fs::remove_all(copy_, ignored);
}

void name_shipped_folder() { setenv("TOVALIN_SHIPPED_MACROS", shipped_folder.c_str(), 0); }

bool ShippedMacros::enter_if_missing(std::string_view program, std::string_view suffix) {
  if (suffix.empty()) return true;
  std::error_code error;
  if (holds_any(suffix, error) || error) return true;  // no shipped folder: run here, as asked

  std::string name = (fs::temp_directory_path(error) / "tovalin-keys-XXXXXX").string();
  if (error || mkdtemp(name.data()) == nullptr) {
    std::fprintf(stderr, "tovalin-keys: cannot make a folder for a copy of the shipped macros\n");
    return false;
  }
  copy_ = name;
  // Filled as the installed command fills the user's folder (the manifest too).
  const bool filled = shell::fill_and_update(program, shipped_folder, copy_);
  if (filled) fs::current_path(copy_, error);
  if (!filled || error) {
    std::fprintf(stderr, "tovalin-keys: cannot copy the shipped macros from %s: %s\n", shipped_folder.c_str(),
                 filled ? error.message().c_str() : "a file could not be copied");
    return false;
  }
  std::fprintf(stderr,
               "tovalin-keys: no macro files of %.*s in this folder; using the shipped ones from %s\n",
               static_cast<int>(program.size()), program.data(), shipped_folder.c_str());
  return true;
}

}  // namespace keys
