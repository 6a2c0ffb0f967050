// Subcommand environments, external functions, exits and the variable pool,
// as the calculators use them, and nested runs from a handler.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rexx/rexx.h"
#include "tests/rexx/support.h"

using namespace os2;
using rexx_test::no_value;
using rexx_test::run;
using rexx_test::value;

namespace {

// Registers a command environment, a function and an exit for each fixture test, then runs short
// macros whose return values show what the handlers did. The handlers reply through answer(),
// which copies into the buffer the interpreter offers, so a reply must stay within its size. The
// environment's reply becomes the macro's RC, and the commands it received are kept in g_commands,
// which SetUp empties.
void answer(PRXSTRING result, std::string_view text) {
  std::memcpy(result->strptr, text.data(), text.size());  // the offered 256 bytes
  result->strlength = text.size();
}

std::vector<std::string> g_commands;

// "fail" answers RXSUBCOM_ERROR; "set NAME VALUE" sets a variable of the
// running macro; "nested N" runs a tokenized macro on this same thread.
RXSTRING g_nested[2];
std::string g_nested_source = "parse arg n; x = 'inner'; return n * 2";

// A command that matches no branch is answered "0". The function returns 0 even for "fail": the
// error is reported through flags, and the "1" reaches the macro as RC.
APIRET calculator(PRXSTRING command, USHORT* flags, PRXSTRING result) {
  // Built from pointer and length, since an RXSTRING need not end in a NUL.
  const std::string text(command->strptr, command->strlength);
  g_commands.push_back(text);
  *flags = RXSUBCOM_OK;
  if (text == "fail") {
    *flags = RXSUBCOM_ERROR;
    answer(result, "1");
  } else if (text.starts_with("set ")) {
    // For "set RESULT.1 12.5" the blank is at 12, so the name is the 8 characters from 4 and the
    // value starts at 13.
    const std::size_t blank = text.find(' ', 4);
    std::string name = text.substr(4, blank - 4), val = text.substr(blank + 1);
    SHVBLOCK block{};
    block.shvname = {name.size(), name.data()};
    block.shvvalue = {val.size(), val.data()};
    block.shvcode = RXSHV_SYSET;
    // Works on the macro that is running on this thread, the one that issued the command. name and
    // val must live until the call is over, because the block only points at them.
    const APIRET rc = RexxVariablePool(&block);
    answer(result, std::to_string(rc));
  } else if (text.starts_with("nested ")) {
    std::string arg = text.substr(7);
    RXSTRING argv{arg.size(), arg.data()};
    char buffer[21];
    RXSTRING inner{sizeof buffer, buffer};
    SHORT rc = 0;
    RexxStart(1, &argv, "NESTED.CAL", g_nested, "Calculator", RXFUNCTION, nullptr, &rc, &inner);
    answer(result, inner.strptr ? std::string_view(inner.strptr, inner.strlength) : "none");
  } else {
    answer(result, "0");
  }
  return 0;
}

// Answers with the name it was called by and the number of arguments. The name arrives in upper
// case, although it was registered in mixed case.
APIRET calc_precision(PCSZ name, ULONG argc, PRXSTRING, PCSZ, PRXSTRING result) {
  answer(result, std::string(name) + "/" + std::to_string(argc));
  return 0;
}

int g_init_calls = 0;
// Counts only the initialization call, so a count of 1 stands for one run with the exit.
LONG init_exit(LONG function, LONG subfunction, PEXIT) {
  if (function == RXINI && subfunction == RXINIEXT) ++g_init_calls;
  return RXEXIT_HANDLED;
}

class Handlers : public ::testing::Test {
 protected:
  void SetUp() override {
    g_commands.clear();
    ASSERT_EQ(RexxRegisterSubcomExe("Calculator", calculator, nullptr), 0u);
    ASSERT_EQ(RexxRegisterFunctionExe("CalcPrecision", calc_precision), 0u);
    ASSERT_EQ(RexxRegisterExitExe("PMREXXINIT", init_exit, nullptr), 0u);
  }
  // A name left registered would make the next SetUp fail, since a second registration is refused;
  // so each removal is checked as well.
  void TearDown() override {
    EXPECT_EQ(RexxDeregisterSubcom("Calculator", nullptr), 0u);
    EXPECT_EQ(RexxDeregisterFunction("CalcPrecision"), 0u);
    EXPECT_EQ(RexxDeregisterExit("PMREXXINIT", nullptr), 0u);
  }
};

TEST_F(Handlers, CommandsReachTheEnvironmentWithTheirResult) {
  ::testing::internal::CaptureStderr();  // the interpreter traces the failed command
  // r keeps the first command's RC, 0, before 'fail' sets RC to 1; hence "0 1".
  EXPECT_EQ(run("'GET 07'; r = rc; 'fail'; return r rc", {}, "Calculator"), value("0 1"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("RC=1"), std::string::npos);
  EXPECT_EQ(g_commands, (std::vector<std::string>{"GET 07", "fail"}));
}

TEST_F(Handlers, FunctionsAndExitsAreCalled) {
  EXPECT_EQ(run("return CalcPrecision('a', 'b')"), value("CALCPRECISION/2"));
  // The entry with RXENDLST ends the list; the interpreter reads entries until it meets it.
  RXSYSEXIT exits[] = {{"PMREXXINIT", RXINI}, {nullptr, RXENDLST}};
  g_init_calls = 0;
  EXPECT_EQ(run("return 1", {}, nullptr, exits), value("1"));
  EXPECT_EQ(g_init_calls, 1);
}

TEST_F(Handlers, AHandlerSetsVariablesOfTheRunningMacro) {
  EXPECT_EQ(run("'set RESULT.1 12.5'; return rc result.1", {}, "Calculator"),
            value("1 12.5"));  // RXSHV_NEWV: it had no value
  SHVBLOCK block{};
  char name[] = "X";
  block.shvname = {1, name};
  block.shvcode = RXSHV_SYFET;
  EXPECT_EQ(RexxVariablePool(&block), RXSHV_NOAVL);  // no macro runs on this thread
}

TEST_F(Handlers, AHandlerRunsAnotherMacroOnTheSameThread) {
  g_nested[0] = {g_nested_source.size(), g_nested_source.data()};
  g_nested[1] = {0, nullptr};
  // Fills g_nested[1] with the image before the outer macro runs, because calculator starts the
  // nested run from this pair.
  ASSERT_EQ(tokenize_macro("NESTED.CAL", g_nested), 0u);
  // 21 * 2 gives 42. The nested macro sets an x of its own to 'inner', and the outer x must still
  // be 'outer' afterwards.
  EXPECT_EQ(run("x = 'outer'; 'nested 21'; return rc x", {}, "Calculator"), value("42 outer"));
  RexxFreeMemory(g_nested[1].strptr);
}

TEST_F(Handlers, ASecondRegistrationIsRefusedAndKeepsTheFirst) {
  // Only the case of the letters differs, and it does not count: both names are already taken.
  EXPECT_NE(RexxRegisterFunctionExe("calcprecision", calc_precision), 0u);
  EXPECT_NE(RexxRegisterSubcomExe("CALCULATOR", calculator, nullptr), 0u);
  EXPECT_EQ(run("return calcprecision()"), value("CALCPRECISION/0"));
}

TEST(Registrations, DroppedNamesAreGone) {
  ASSERT_EQ(RexxRegisterFunctionExe("Gone", calc_precision), 0u);
  EXPECT_EQ(RexxDeregisterFunction("GONE"), 0u);
  // Dropping "GONE" has already removed this entry, so a second removal must fail.
  EXPECT_NE(RexxDeregisterFunction("Gone"), 0u);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run("return gone()"), no_value(-43));
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
