/*
 * Writes the new text to a temporary file beside the target, flushes it, renames it over the
 * target and flushes the folder, so each step rests on the one before having succeeded.
 */
#include "shell/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/write_all.h"

namespace shell {

namespace {

std::string failure(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// The folder's entry for the rename reaches the disk.
bool sync_folder(const std::filesystem::path& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = failure("cannot open", folder);
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  if (!synced) error = failure("cannot flush", folder);
  ::close(fd);
  return synced;
}

}  // namespace

bool replace_file(const std::filesystem::path& file, std::string_view text, std::string& error) {
  // Kept in the target's own folder because rename cannot cross file systems; mkostemp fills in
  // the six X's in place.
  std::string temporary = file.string() + ".new-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = failure("cannot write", file.parent_path());
    return false;
  }
  // The flush must come before the rename, or a power cut could leave the new name on unwritten
  // text.
  bool done = ::fchmod(fd, 0600) == 0 && shell::write_all(fd, text) && ::fsync(fd) == 0;
  if (!done) error = failure("cannot write", temporary);
  // The close always runs, but its error is reported only if no earlier step has already set one.
  if (::close(fd) != 0 && done) {
    error = failure("cannot write", temporary);
    done = false;
  }
  if (done && ::rename(temporary.c_str(), file.c_str()) != 0) {
    error = failure("cannot rename " + temporary + " to", file);
    done = false;
  }
  if (!done) {
    ::unlink(temporary.c_str());
    return false;
  }
  return sync_folder(file.parent_path(), error);
}

}  // namespace shell
