#include "shell/shipped_macros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "shell/atomic_file.h"
#include "shell/macro_folder.h"
#include "shell/tell.h"
#include "shell/write_all.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view manifest_header = "tovalin-shipped 1";

struct Entry {
  std::string origin = "-";  // the hash of the shipped text the file came from
  std::string said = "-";    // the shipped hash we last said is newer
};
using Manifest = std::map<std::string, Entry>;

// Lines "NAME ORIGIN SAID" after the header; anything else is skipped, so a
// damaged manifest only forgets (and an unknown file counts as edited).
Manifest read_manifest(const fs::path& folder) {
  Manifest manifest;
  const auto text = read_plain_file(folder / manifest_name);
  if (!text) return manifest;
  std::istringstream in(*text);
  std::string line;
  if (!std::getline(in, line) || line != manifest_header) return manifest;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, origin, said, extra;
    if (!(words >> name >> origin >> said) || (words >> extra) || name.find('/') != std::string::npos) continue;
    manifest[name] = {origin, said};
  }
  return manifest;
}

std::string format_manifest(const Manifest& manifest) {
  std::string text = std::string(manifest_header) + "\n";
  for (const auto& [name, entry] : manifest) text += name + " " + entry.origin + " " + entry.said + "\n";
  return text;
}

// A new file, never through a link: O_EXCL fails on anything there.
bool create_new(const fs::path& file, std::string_view text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = write_all(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) ::unlink(file.c_str());
  return written;
}

}  // namespace

std::optional<std::string> read_plain_file(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (16 << 20)) {
    ::close(fd);
    return std::nullopt;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

std::string text_hash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

std::optional<fs::path> shipped_macro_folder() {
  const char* setting = std::getenv("TOVALIN_SHIPPED_MACROS");
  if (setting == nullptr || setting[0] != '/') return std::nullopt;
  std::error_code error;
  if (!fs::is_directory(setting, error)) return std::nullopt;
  return fs::path(setting);
}

bool fill_and_update(std::string_view program, const fs::path& shipped, const fs::path& folder) {
  Manifest manifest = read_manifest(folder);
  const std::string before = format_manifest(manifest);
  bool writable = true;
  std::vector<std::string> not_copied;
  std::error_code error;
  for (const auto& source : fs::directory_iterator(shipped, error)) {
    const std::string name = source.path().filename().string();
    if (name.starts_with(".")) continue;
    const auto shipped_text = read_plain_file(source.path());
    if (!shipped_text) continue;
    const std::string shipped_hash = text_hash(*shipped_text);
    const fs::path target = folder / name;
    std::error_code missing;
    const fs::file_status there = fs::symlink_status(target, missing);
    if (there.type() == fs::file_type::not_found) {
      if (create_new(target, *shipped_text)) {
        manifest[name] = {shipped_hash, "-"};
      } else {
        not_copied.push_back(name);
        writable = false;
      }
      continue;
    }
    if (there.type() != fs::file_type::regular) continue;  // a link, a folder: the user's
    const auto text = read_plain_file(target);
    if (!text) continue;
    const std::string hash = text_hash(*text);
    Entry& entry = manifest[name];
    if (hash == shipped_hash) {
      entry = {shipped_hash, "-"};
    } else if (hash == entry.origin) {
      std::string why;
      if (replace_file(target, *shipped_text, why)) {
        entry = {shipped_hash, "-"};
        tell(name + " is updated to the newer shipped version (you had not edited it)");
      } else {
        tell("cannot update " + name + ": " + why);
        writable = false;
      }
    } else if (entry.origin != shipped_hash && entry.said != shipped_hash) {
      entry.said = shipped_hash;
      tell("a newer shipped version of " + name + " exists; yours is edited and stays (" +
                       std::string(program) + " --revert " + name + " --shipped takes the shipped one)");
    }
  }
  // The shipped key sets: each folder sets/NAME/ is filled and updated by the
  // same rules, with a manifest of its own. A sets folder or a set's folder
  // that is a link, or no folder, is the user's and left alone.
  std::error_code no_sets;
  for (const auto& set : fs::directory_iterator(shipped / "sets", no_sets)) {
    std::error_code odd;
    if (!set.is_directory(odd) || set.path().filename().string().starts_with(".")) continue;
    const fs::path sets = folder / "sets";
    const fs::path target = sets / set.path().filename();
    if (fs::is_symlink(sets, odd) || fs::is_symlink(target, odd)) continue;
    fs::create_directories(target, odd);
    if (!fs::is_directory(target, odd) || fs::is_symlink(target, odd)) continue;
    writable = fill_and_update(program, set.path(), target) && writable;
  }
  // Said once, in one line: an unwritable folder fails every copy alike.
  if (!not_copied.empty()) {
    std::string names;
    for (const std::string& n : not_copied) names += (names.empty() ? "" : ", ") + n;
    tell("could not copy the shipped " + names + " from " + shipped.string() + " into " + folder.string() +
         ": the calculator goes on without them");
  }
  const std::string after = format_manifest(manifest);
  if (after != before) {
    std::string why;
    if (!replace_file(folder / manifest_name, after, why)) {
      // Nothing is lost: the files stay as they are, and the next start tries again.
      if (writable) tell("cannot keep the list of shipped macros: " + why);
      writable = false;
    }
  }
  return writable;
}

void update_from_shipped(std::string_view program, const fs::path& folder) {
  const auto shipped = shipped_macro_folder();
  const auto user = user_macro_folder();
  if (!shipped || !user) return;
  std::error_code error;
  if (!fs::equivalent(folder, *user, error)) return;
  fill_and_update(program, *shipped, folder);
}

}  // namespace shell
