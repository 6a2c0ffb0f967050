// Small helpers the control program service tests share.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace dos_test {

// A fresh directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovalin-dos-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(std::string_view name) const { return (path_ / name).string(); }
  std::string write(std::string_view name, std::string_view bytes, bool executable = false) const {
    const std::string p = file(name);
    std::ofstream(p, std::ios::binary) << bytes;
    if (executable) std::filesystem::permissions(p, std::filesystem::perms::owner_all);
    return p;
  }

 private:
  std::filesystem::path path_;
};

// Waits, without a time limit a test would depend on, for every thread to be
// quiet; gives up (false) only after a long while so that a fault fails
// instead of hanging.
inline bool wait_until_quiet() {
  for (int i = 0; i < 400; ++i) {
    if (dos::threads_quiet()) return true;
    dos::wait_for_thread_change(50);
  }
  return dos::threads_quiet();
}

template <class Predicate>
bool eventually(Predicate done) {
  for (int i = 0; i < 4000; ++i) {
    if (done()) return true;
    os2::DosSleep(5);
  }
  return done();
}

}  // namespace dos_test
