// Small helpers the control program service tests share.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "tests/support/work_folder.h"

namespace dos_test {

// A fresh directory aside from the current one, whose files are named by
// full path; removed with everything in it at the end.
class TempDir : public test_support::WorkFolder {
 public:
  TempDir() : WorkFolder("tovalin-dos", Place::aside) {}
  std::string file(std::string_view name) const { return (path() / name).string(); }
  std::string write(std::string_view name, std::string_view bytes, bool executable = false) const {
    return (executable ? write_program(name, bytes) : WorkFolder::write(name, bytes)).string();
  }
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

// For a test whose point is that something does not happen, which no event
// can show: true when `happened` stays false for `deadline`, the time within
// which the test says it would have happened (and why); false as soon as it
// does happen.
template <class Predicate>
bool never_within(std::chrono::milliseconds deadline, Predicate happened) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end)
    if (happened())
      return false;
    else
      os2::DosSleep(1);
  return !happened();
}

}  // namespace dos_test
