// RexxStart from storage and by file name: results, failures, and sources
// without a clause, which never reach the interpreter.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "platform/rexx/rexx.h"
#include "tests/rexx/support.h"
#include "tests/support/work_folder.h"

using namespace os2;
using rexx_test::no_value;
using rexx_test::Outcome;
using rexx_test::run;
using rexx_test::value;

namespace {

// Source texts are paired with the outcome they should give and run from storage through the
// shared helper, which collects the return value, the presence of a result and its text. Tests
// that need something the helper does not offer call RexxStart themselves: no result area, or
// arguments it must turn down. The file-name tests write a program under a bare name and start it
// by that name, so they depend on the current directory. Runs expected to end in an interpreter
// error capture standard error around the call.
struct Case {
  std::string source;
  Outcome expected;
};

}  // namespace

namespace {

// A negative rc is the REXX error number with its sign turned: 1/0 is error 42, so RexxStart gives
// -42. An empty string is still a value of length 0, while a bare return, exit or running off the
// end gives none, and the two must stay distinct.
TEST(RexxStart, ResultsAndFailureShapes) {
  const Case cases[] = {
      {"return 1 + 2", value("3")},
      {"parse arg a, b; return a || '/' || b", value("x/y")},
      {"return ''", value("")},
      {"say1 = 5\r\nreturn say1 * 2\r\n\x1a", value("10")},  // CR LF and a trailing end-of-file byte
      {"nop", no_value()},
      {"return", no_value()},
      {"exit", no_value()},
      {"if then", no_value(-64)},     // parse error
      {"return 1/0", no_value(-42)},  // runtime error
      {"return 'abc' + 1", no_value(-41)},
      {"nop\x1a nop", no_value(-13)},  // 0x1A inside
      {"/* never ends", no_value(-6)},
  };
  for (const auto& c : cases) {
    Outcome expected = c.expected;
    ::testing::internal::CaptureStderr();
    const Outcome got = run(c.source, {"x", "y"});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(got.rc, expected.rc) << c.source;
    EXPECT_EQ(got.has_value, expected.has_value) << c.source;
    EXPECT_EQ(got.value, expected.value) << c.source;
  }
}

// Outcome's == leaves return_code out, so it needs a check of its own.
TEST(RexxStart, TheReturnCodeIsTheResultAsANumber) { EXPECT_EQ(run("return 42").return_code, 42); }

// Each of these crashes the interpreter if it gets it.
TEST(RexxStart, SourcesWithoutAClauseReturnNoValue) {
  // clang-format off
  const std::string sources[] = {
      "", " ", "\n", "\r\n", "\t\f\v ", ";", ";;", " ; ; ", "\x1a", "/* c */", "/**/", "/* a /* nested */ b */",
      "/*\n*/", "-- line", "-- line\n", "--", "--x\r", "#!/usr/bin/rexx", "#!/usr/bin/rexx\n", "#!x\r\n", "#!",
      "#!\x1a", "#!x\n/* c */ ; \n -- z\n\x1a", "; -- a\r\n; /* b */\r\n\x1a", "/* \x1a */",
      std::string("\0", 1), std::string("\0nop", 4), std::string(" \0 ", 3), std::string("-- \0\nnop", 8),
      std::string("\x1a\0", 2),
  };
  // clang-format on
  for (const auto& s : sources) {
    // no_value() also means rc 0: such a source counts as a successful run. The strings built with
    // an explicit length keep their NUL bytes, which a plain literal would lose, so "\0nop"
    // arrives as four bytes.
    EXPECT_EQ(run(s), no_value()) << '"' << s << '"';
  }
}

// If the skipping of comments went too far, the return would be lost and no value would come back.
// A lone CR must end a line comment and a #! line just as LF does.
TEST(RexxStart, ClausesAfterCommentsStillRun) {
  // clang-format off
  const Case cases[] = {
      {"/* c */ return 1", value("1")},
      {"-- c\nreturn 2", value("2")},
      {"--x\rreturn 3", value("3")},
      {"#!/usr/bin/rexx\nreturn 4", value("4")},
      {"#!x\rreturn 5", value("5")},
      {";\n/* a */ -- b\n return 6", value("6")},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(run(c.source), c.expected) << c.source;
}

TEST(RexxStart, NoClauseAndNoResultArea) {
  RXSTRING pair[2] = {{0, nullptr}, {0, nullptr}};  // an empty file's source, as loaded
  // Starts away from 0, so the check below proves that the call sets it even though nothing runs.
  SHORT rc = 7;
  EXPECT_EQ(RexxStart(0, nullptr, "EMPTY.CAL", pair, nullptr, RXFUNCTION, nullptr, &rc, nullptr), 0u);
  EXPECT_EQ(rc, 0);
  // No image of the source is handed back, so the caller has nothing to free.
  EXPECT_EQ(pair[1].strptr, nullptr);
}

// The calculators keep their programs in the current directory.
class ByFileName : public ::testing::Test {
 protected:
  // The program `name` run by its file name with the arguments.
  static Outcome start(const char* name, std::span<RXSTRING> args = {}) {
    char buffer[32];
    RXSTRING result{sizeof buffer, buffer};
    Outcome out;
    // The null source pair makes RexxStart load the program from the file called name; run()
    // passes a pair instead.
    out.rc = static_cast<long>(RexxStart(static_cast<LONG>(args.size()), args.data(), name, nullptr, nullptr,
                                         RXFUNCTION, nullptr, &out.return_code, &result));
    out.has_value = result.strptr != nullptr;
    if (out.has_value) out.value.assign(result.strptr, result.strlength);
    if (!out.has_value) out.return_code = 0;
    return out;
  }
  static Outcome run_file(const char* name, const std::string& contents) {
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is run. Binary mode keeps the bytes as given.
    std::ofstream(name, std::ios::binary) << contents;
    RXSTRING args[2] = {{1, const_cast<char*>("6")}, {1, const_cast<char*>("7")}};
    return start(name, args);
  }
  test_support::WorkFolder folder_{"tovalin-rexx"};
};

TEST_F(ByFileName, ABareNameIsFoundInTheCurrentDirectory) {
  // The two dots drop the first two words of parse source, leaving the program's name in me. The
  // blank before a*b joins the parts with one space, and 6 * 7 gives 42.
  Outcome got = run_file("PROGRAM1.TVL", "parse arg a, b; parse source . . me; return me a*b");
  EXPECT_EQ(got.rc, 0);
  EXPECT_EQ(got.value, "PROGRAM1.TVL 42");
}

TEST_F(ByFileName, AFileWithoutAClauseReturnsNoValue) {
  EXPECT_EQ(run_file("PROGRAM2.TVL", "/* nothing yet */\n"), no_value());
}

TEST_F(ByFileName, AMissingFileIsTheInterpretersError) {
  ::testing::internal::CaptureStderr();
  const Outcome got = start("MISSING.TVL");
  ::testing::internal::GetCapturedStderr();
  EXPECT_LT(got.rc, 0);
  EXPECT_FALSE(got.has_value);
}

// Sparse: no disk is used, but reading it whole would take 100 GB.
TEST_F(ByFileName, AFileTooLargeToHoldIsRefusedWithoutReadingIt) {
  // resize_file needs an existing file, so an empty one is made first.
  std::ofstream("PROGRAM1.TVL").close();
  // The shift is done in uintmax_t because 100 << 30 does not fit in a 32-bit int.
  std::filesystem::resize_file("PROGRAM1.TVL", std::uintmax_t{100} << 30);
  ::testing::internal::CaptureStderr();
  const Outcome got = start("PROGRAM1.TVL");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(got.rc, -3);  // as for a file that cannot be read
  EXPECT_FALSE(got.has_value);
  // Comparing the whole captured text also proves that the interpreter added no message of its
  // own.
  EXPECT_EQ(said, "PROGRAM1.TVL is too large to run (more than 16777216 bytes)\n");
}

TEST(RexxStart, BadCallsGetTheInterpretersAnswer) {
  char src[] = "return 1";
  RXSTRING pair[2] = {{sizeof src - 1, src}, {0, nullptr}};
  RXSTRING args[2] = {{1, src}, {1, src}};
  SHORT rc = 0;
  EXPECT_EQ(RexxStart(2, args, "X", pair, nullptr, RXCOMMAND, nullptr, &rc, nullptr), 3u);
  EXPECT_EQ(RexxStart(0, nullptr, nullptr, pair, nullptr, RXFUNCTION, nullptr, &rc, nullptr), 70u);
  RXSTRING empty[2] = {{0, src}, {0, nullptr}};
  // With an empty source, the argument count must be judged before the shortcut for sources
  // without a clause, which would answer 0. args holds two entries, so the call also relies on 33
  // being refused before the array is read.
  EXPECT_EQ(RexxStart(33, args, "X", empty, nullptr, RXFUNCTION, nullptr, &rc, nullptr), 3u);
}

}  // namespace
