// DosOpen, DosQueryFileInfo, DosRead and DosClose on POSIX descriptors. Only
// regular files open: a directory, a device or a pipe gives an error, never a
// size that is not the file's. Share modes have no POSIX counterpart and are
// not enforced.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"

namespace {

using namespace os2;

struct OpenFiles {
  std::mutex lock;
  std::set<HFILE> handles;
};
OpenFiles& open_files() { return dos::immortal<OpenFiles>(); }

bool is_open(HFILE file) {
  auto& f = open_files();
  std::lock_guard lock(f.lock);
  return f.handles.contains(file);
}

struct ErrnoMapping {
  int error;
  APIRET answer;
};
// clang-format off
constexpr ErrnoMapping kErrnoMappings[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},   {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},     {EISDIR, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_ACCESS_DENIED},     {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES}, {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE}, {EEXIST, ERROR_OPEN_FAILED},
};
// clang-format on

APIRET from_errno(int error, APIRET otherwise) {
  for (const auto& m : kErrnoMappings)
    if (m.error == error) return m.answer;
  return otherwise;
}

int open_retrying(PCSZ name, int flags) {
  int fd;
  do fd = ::open(name, flags, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Date and time as the file system packs them: day, month, years since 1980;
// two-second units, minutes, hours. Local time.
void pack_time(std::time_t when, FDATE& date, FTIME& time) {
  std::tm t{};
  localtime_r(&when, &t);
  const int year = std::clamp(t.tm_year + 1900 - 1980, 0, 127);
  date.packed = static_cast<USHORT>(t.tm_mday | (t.tm_mon + 1) << 5 | year << 9);
  time.packed = static_cast<USHORT>(t.tm_sec / 2 | t.tm_min << 5 | t.tm_hour << 11);
}

}  // namespace

namespace os2 {

APIRET DosOpen(PCSZ name, HFILE* file, ULONG* action, ULONG size, ULONG /*attributes*/, ULONG open_flags,
               ULONG open_mode, PVOID /*eas*/) {
  dos::park_if_suspended();
  if (name == nullptr || file == nullptr) return ERROR_INVALID_PARAMETER;
  const ULONG if_exists = open_flags & 0x0F;
  const bool create = (open_flags & 0xF0) == OPEN_ACTION_CREATE_IF_NEW;
  const ULONG access = open_mode & 0x07;
  if (if_exists > OPEN_ACTION_REPLACE_IF_EXISTS || (open_flags & 0xF0) > OPEN_ACTION_CREATE_IF_NEW ||
      access > OPEN_ACCESS_READWRITE || (if_exists == OPEN_ACTION_FAIL_IF_EXISTS && !create) ||
      (if_exists == OPEN_ACTION_REPLACE_IF_EXISTS && access == OPEN_ACCESS_READONLY))
    return ERROR_INVALID_PARAMETER;

  // O_NONBLOCK: opening a pipe for reading must not hang; it is refused below.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  flags |= access == OPEN_ACCESS_READONLY ? O_RDONLY : access == OPEN_ACCESS_WRITEONLY ? O_WRONLY : O_RDWR;
  if ((open_mode & OPEN_FLAGS_WRITE_THROUGH) && access != OPEN_ACCESS_READONLY) flags |= O_DSYNC;

  ULONG done = FILE_EXISTED;
  int fd = -1;
  if (if_exists != OPEN_ACTION_FAIL_IF_EXISTS) {
    fd = open_retrying(name, flags | (if_exists == OPEN_ACTION_REPLACE_IF_EXISTS ? O_TRUNC : 0));
    if (if_exists == OPEN_ACTION_REPLACE_IF_EXISTS) done = FILE_TRUNCATED;
  }
  if (fd < 0 && create && (if_exists == OPEN_ACTION_FAIL_IF_EXISTS || errno == ENOENT)) {
    fd = open_retrying(name, flags | O_CREAT | O_EXCL);
    done = FILE_CREATED;
  }
  if (fd < 0) return from_errno(errno, ERROR_OPEN_FAILED);

  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ERROR_ACCESS_DENIED;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (done != FILE_EXISTED && size > 0 && ftruncate(fd, static_cast<off_t>(size)) != 0) {
    ::close(fd);
    return ERROR_ACCESS_DENIED;
  }
  *file = static_cast<HFILE>(fd);
  if (action != nullptr) *action = done;
  auto& f = open_files();
  std::lock_guard lock(f.lock);
  f.handles.insert(*file);
  return NO_ERROR;
}

// The record is wider here than the system's 24 bytes (our ULONG is 64-bit),
// and callers may still pass 24: the part that fits is filled, as long as it
// holds the end-of-data size.
APIRET DosQueryFileInfo(HFILE file, ULONG level, PVOID info, ULONG info_size) {
  dos::park_if_suspended();
  if (level != FIL_STANDARD) return ERROR_INVALID_LEVEL;
  if (info == nullptr) return ERROR_INVALID_PARAMETER;
  if (info_size < offsetof(FILESTATUS3, cbFile) + sizeof(ULONG)) return ERROR_BUFFER_OVERFLOW;
  if (!is_open(file)) return ERROR_INVALID_HANDLE;
  struct stat st {};
  if (fstat(static_cast<int>(file), &st) != 0) return ERROR_ACCESS_DENIED;
  FILESTATUS3 status{};
  pack_time(st.st_mtime, status.fdateCreation, status.ftimeCreation);
  pack_time(st.st_atime, status.fdateLastAccess, status.ftimeLastAccess);
  pack_time(st.st_mtime, status.fdateLastWrite, status.ftimeLastWrite);
  status.cbFile = static_cast<ULONG>(st.st_size);
  status.cbFileAlloc = static_cast<ULONG>(st.st_blocks) * 512;
  status.attrFile = (st.st_mode & S_IWUSR) ? FILE_NORMAL : FILE_READONLY;
  std::memcpy(info, &status, std::min<std::size_t>(info_size, sizeof status));
  return NO_ERROR;
}

// Reads until `length` bytes are in or the file ends: a read may return less.
APIRET DosRead(HFILE file, PVOID buffer, ULONG length, ULONG* actual) {
  dos::park_if_suspended();
  if (actual != nullptr) *actual = 0;
  if (!is_open(file)) return ERROR_INVALID_HANDLE;
  if (buffer == nullptr && length > 0) return ERROR_INVALID_PARAMETER;
  auto* at = static_cast<char*>(buffer);
  ULONG got = 0;
  while (got < length) {
    const ssize_t n = ::read(static_cast<int>(file), at + got, length - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (actual != nullptr) *actual = got;
      return from_errno(errno, ERROR_READ_FAULT);
    }
    if (n == 0) break;
    got += static_cast<ULONG>(n);
  }
  if (actual != nullptr) *actual = got;
  return NO_ERROR;
}

APIRET DosClose(HFILE file) {
  dos::park_if_suspended();
  auto& f = open_files();
  {
    std::lock_guard lock(f.lock);
    if (f.handles.erase(file) == 0) return ERROR_INVALID_HANDLE;
  }
  return ::close(static_cast<int>(file)) == 0 ? NO_ERROR : ERROR_INVALID_HANDLE;
}

}  // namespace os2
