/*
 * Drives the file calls against real files in a temporary directory made afresh for each test. A
 * successful open yields the handle that the size query, the read and the close then take. The
 * failure cases check both the error code and what is left in the caller's variables. Most opens
 * go through one helper with fixed read-only flags; the test for creating and replacing calls
 * DosOpen directly because it needs other actions.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/dos/support.h"

using namespace os2;

namespace {

// Only a file that already exists is opened; a missing name is an error and is not created.
constexpr ULONG kOpenFlags = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
constexpr ULONG kOpenMode =
    OPEN_FLAGS_WRITE_THROUGH | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_READONLY;

// Returns DosOpen's own code and drops the action taken, since with these flags opening an
// existing file is the one way to succeed.
APIRET open_for_reading(const std::string& name, HFILE& file) {
  ULONG action = 0;
  return DosOpen(name.c_str(), &file, &action, 0, FILE_NORMAL, kOpenFlags, kOpenMode, nullptr);
}

// The way the macro table reads a file: size first, then one read.
TEST(Files, AFileIsReadWholeByItsSize) {
  dos_test::TempDir dir;
  // These 18 bytes hold carriage returns and end in 0x1a, so any newline translation, or stopping
  // at that byte as an end-of-file mark, would show up in the size or the content.
  const std::string bytes = "say 1\r\nreturn 2\r\n\x1a";
  const std::string name = dir.write("PLUS.CAL", bytes);
  HFILE file = 0;
  ASSERT_EQ(open_for_reading(name, file), NO_ERROR);
  FILESTATUS3 status{};
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, 24), NO_ERROR);  // the size callers pass
  ASSERT_EQ(status.cbFile, bytes.size());
  // With 8 spare bytes the read asks for 26 and must report 18: it stops at the end of the file,
  // and that is no error.
  std::vector<char> buffer(status.cbFile + 8);
  ULONG got = 0;
  ASSERT_EQ(DosRead(file, buffer.data(), static_cast<ULONG>(buffer.size()), &got), NO_ERROR);
  EXPECT_EQ(got, bytes.size());
  EXPECT_EQ(std::string(buffer.data(), got), bytes);
  EXPECT_EQ(DosClose(file), NO_ERROR);
  EXPECT_EQ(DosClose(file), ERROR_INVALID_HANDLE);
}

TEST(Files, AnEmptyFileHasSizeZero) {
  dos_test::TempDir dir;
  HFILE file = 0;
  ASSERT_EQ(open_for_reading(dir.write("EMPTY.CAL", ""), file), NO_ERROR);
  FILESTATUS3 status{};
  // Set to a wrong value first, so that the zero has to come from the call.
  status.cbFile = 99;
  ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
  EXPECT_EQ(status.cbFile, 0u);
  DosClose(file);
}

TEST(Files, WhatCannotBeReadIsAnErrorAndNoHandle) {
  dos_test::TempDir dir;
  struct Case {
    std::string name;
    APIRET expected;
  };
  std::vector<Case> cases = {
      {dir.file("MISSING.CAL"), ERROR_FILE_NOT_FOUND},
      {dir.file("."), ERROR_ACCESS_DENIED},  // a directory
      {dir.write("FILE", "x") + "/below", ERROR_PATH_NOT_FOUND},
  };
  const std::string fifo = dir.file("FIFO");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({fifo, ERROR_ACCESS_DENIED});  // refused without hanging
  // clang-format off
  if (geteuid() != 0) {  // root reads whatever the permissions say
    const std::string locked = dir.write("LOCKED.CAL", "x");
    chmod(locked.c_str(), 0);
    cases.push_back({locked, ERROR_ACCESS_DENIED});
  }
  // clang-format on
  for (const auto& c : cases) {
    // A failed open must leave the caller's variable alone; 12345 would be overwritten if it
    // stored anything, even a zero.
    HFILE file = 12345;
    EXPECT_EQ(open_for_reading(c.name, file), c.expected) << c.name;
    EXPECT_EQ(file, 12345u) << c.name;
  }
}

TEST(Files, BadHandlesAndLevels) {
  dos_test::TempDir dir;
  FILESTATUS3 status{};
  char buffer[4];
  // The 7 must become 0: a refused read still reports how many bytes it delivered.
  ULONG got = 7;
  EXPECT_EQ(DosQueryFileInfo(0, FIL_STANDARD, &status, sizeof status), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosRead(0, buffer, sizeof buffer, &got), ERROR_INVALID_HANDLE);  // not ours, even stdin
  EXPECT_EQ(got, 0u);
  // Descriptor 2 is standard error in this process, but DosOpen did not hand it out, so it must
  // not be closed through here.
  EXPECT_EQ(DosClose(2), ERROR_INVALID_HANDLE);
  HFILE file = 0;
  ASSERT_EQ(open_for_reading(dir.write("A", "abc"), file), NO_ERROR);
  // The handle is valid in this call and the next, so the errors come from the level and from a
  // length of 8, too short where 24 was accepted above.
  EXPECT_EQ(DosQueryFileInfo(file, 2, &status, sizeof status), ERROR_INVALID_LEVEL);
  EXPECT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, 8), ERROR_BUFFER_OVERFLOW);
  DosClose(file);
}

TEST(Files, CreateAndReplace) {
  dos_test::TempDir dir;
  const std::string name = dir.file("NEW");
  HFILE file = 0;
  ULONG action = 0;
  ASSERT_EQ(DosOpen(name.c_str(), &file, &action, 0, FILE_NORMAL,
                    OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_READWRITE, nullptr),
            NO_ERROR);
  EXPECT_EQ(action, FILE_CREATED);
  DosClose(file);
  // The same call as before, but the file now exists, so the fail-if-exists half of the flags
  // decides.
  EXPECT_EQ(DosOpen(name.c_str(), &file, &action, 0, FILE_NORMAL,
                    OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_READWRITE, nullptr),
            ERROR_OPEN_FAILED);
  // The file starts with three bytes, so the size of 0 checked below shows that its old content
  // went at the open.
  ASSERT_EQ(DosOpen(dir.write("OLD", "old").c_str(), &file, &action, 0, FILE_NORMAL,
                    OPEN_ACTION_REPLACE_IF_EXISTS, OPEN_ACCESS_WRITEONLY, nullptr),
            NO_ERROR);
  EXPECT_EQ(action, FILE_TRUNCATED);
  FILESTATUS3 status{};
  DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status);
  EXPECT_EQ(status.cbFile, 0u);
  DosClose(file);
}

}  // namespace
