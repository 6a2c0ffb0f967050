// Hostile but ordinary macros, each in a fresh key driver: the calculator
// neither crashes nor hangs, the run answers as it should, standard error
// says what happened in one line, and the registers, the precision and the
// form stay as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/faults/support.h"

namespace faults {
namespace {

using Files = std::vector<std::pair<const char*, std::string>>;

struct Hostile {
  const char* name;
  Files files;        // in place of the shipped ones
  const char* keys;   // the keys that meet the fault
  const char* shown;  // what the display shows after them ("!": the last one sounded the alarm)
  const char* said;   // the one line on standard error that names the fault; nullptr: none
  bool hog = false;   // takes memory without end: the driver's peak stays near the ceiling
};

void PrintTo(const Hostile& h, std::ostream* out) { *out << h.name; }

// Enough for any build to reach the stack guard before the memory ceiling.
constexpr const char* kGuardFirst = "TOVALIN_MEMORY_MB=1024";

constexpr const char* kPastCeiling =
    "tovalin4: PROGRAM1.CAL used more than its memory ceiling of 256 MB and was halted; the run failed";

// A number check that also takes "66" as whole only after recursing for ever.
const std::string recursing_check =
    "parse arg text, kind\n"
    "if text = 66 then call f\n"
    "if kind == 'Whole' then return datatype(text, 'W')\n"
    "return datatype(text, 'N')\n"
    "f: call f\n";

// clang-format off
const Hostile hostile[] = {
    {"parse source after a SET",
     {{"PROGRAM1.CAL", "'SET 50 5'\nparse source sys how name\nreturn name\n"}}, "P1", "PROGRAM1.CAL", nullptr},
    {"a SET and then each instruction",
     {{"PROGRAM1.CAL", "'SET 50 5'\nsay sourceline(1)\nsignal on syntax\ninterpret 'x = 1 +'\nsyntax:\n"
                       "'GET 50 v'\nnumeric digits 30\nreturn v || condition('C') || digits() || sourceline()\n"}},
     "P1", "5SYNTAX308", nullptr},
    {"an error after a SET names its macro",
     {{"PROGRAM1.CAL", "'SET 50 5'\nreturn 1 / 0\n"}}, "P1", "Error", "Error 42 running \"PROGRAM1.CAL\", line 2"},
    // The inner SET answers 1 (refused); the check, and so the outer SET, go on.
    {"a SET inside the number check",
     {{"DATATYPE.CAL", "parse arg text, kind\n'SET 49 9'\nif rc <> 1 then return 0\n"
                       "return datatype(text, word('N W', 1 + (kind == 'Whole')))\n"},
      {"PROGRAM1.CAL", "'SET 48 4'\nreturn rc\n"}},
     "P1 MR 4 8 MR 4 9", "0 0 0 4 4 4 0", nullptr},
    {"a result with a NUL byte", {{"PROGRAM1.CAL", "return '12' || '00'x || '3'\n"}}, "P1", "Error",
     "tovalin4: PROGRAM1.CAL failed: its result holds a NUL byte, not text"},
    {"a result that is not UTF-8", {{"PROGRAM1.CAL", "return '12' || 'ff'x\n"}}, "P1", "Error",
     "tovalin4: PROGRAM1.CAL failed: its result is not valid UTF-8 text"},
    {"a result in UTF-8 beyond ASCII", {{"PROGRAM1.CAL", "return '\xC3\xA9'\n"}}, "P1", "\xC3\xA9", nullptr},
    {"50,000 levels of recursion",
     {{"PROGRAM1.CAL", "return f(50000)\nf: parse arg n; if n = 0 then return 0; return f(n - 1) + 1\n"}},
     "P1", "50000", nullptr},
    // Each level with variables of its own costs the interpreter 32 KB.
    {"50,000 levels of recursion with their own variables",
     {{"PROGRAM1.CAL", "return f(50000)\nf: procedure; parse arg n; if n = 0 then return 0; return f(n - 1) + 1\n"}},
     "P1", "Error", kPastCeiling, true},
    {"endless recursion",
     {{"PROGRAM1.CAL", "signal on syntax\ncall f\nsyntax: return 7\nf: call f\n"}}, "P1", "Error",
     "tovalin4: PROGRAM1.CAL recursed too deeply and was halted; the run failed"},
    {"endless recursion of a function with its own variables",
     {{"PROGRAM1.CAL", "return f(1)\nf: procedure; return f(arg(1) + 1)\n"}}, "P1", "Error", kPastCeiling, true},
    {"a division at a billion digits",
     {{"PROGRAM1.CAL", "numeric digits 999999999\nreturn 1 / 3\n"}}, "P1", "Error", kPastCeiling, true},
    {"a million queued lines of 1,000 bytes",
     {{"PROGRAM1.CAL", "do 1000000; queue copies('x', 1000); end\nreturn queued()\n"}}, "P1", "Error",
     kPastCeiling, true},
    {"100 KB held by each level of an endless recursion",
     {{"PROGRAM1.CAL", "return f(1)\nf: procedure; x = copies('z', 100000); return f(arg(1) + 1)\n"}}, "P1",
     "Error", kPastCeiling, true},
    {"a string doubled for ever, the exhaustion and the halt trapped",
     {{"PROGRAM1.CAL", "signal on syntax name again\nsignal on halt name again\nx = 1\n"
                       "again: do forever; x = x || x; end\n"}}, "P1", "Error", kPastCeiling, true},
    {"endless recursion that traps the halt and returns",
     {{"PROGRAM1.CAL", "signal on halt\ncall f\nhalt: return 7\nf: call f\n"}}, "P1", "Error",
     "tovalin4: PROGRAM1.CAL recursed too deeply and was halted; the run failed"},
    {"endless recursion in the number check of P",
     {{"DATATYPE.CAL", recursing_check}}, "C 6 6 P", "66!",
     "tovalin4: DATATYPE.CAL recursed too deeply and was halted; the run failed"},
    {"endless recursion in the number check of a SET",
     {{"DATATYPE.CAL", recursing_check}, {"PROGRAM1.CAL", "'SET 50 66'\nreturn rc\n"}}, "P1", "4",
     "tovalin4: DATATYPE.CAL recursed too deeply and was halted; the run failed"},
};
// clang-format on

class Macros : public testing::TestWithParam<Hostile> {};

// The driver's peak resident size, from its TOVALIN_KEYS_PEAK line.
long peak_kib(const Driven& run) {
  long kib = -1;
  for (const std::string& line : run.errors) std::sscanf(line.c_str(), "tovalin-keys: peak %ld KiB", &kib);
  return kib;
}

// Before: precision 12, register 1 holds 7, the form engineering. After:
// register 1 and P2's view of the precision and the form.
TEST_P(Macros, FailOnlyTheirRunAndKeepTheCalculatorsState) {
  const Hostile& h = GetParam();
  if (signals_held_back && (h.hog || std::string_view(h.name).find("recursion") != std::string_view::npos))
    GTEST_SKIP() << "no ceiling, and a late halt, under ThreadSanitizer";
  Folder folder;
  for (const auto& [name, text] : h.files) folder.write(name, text);
  folder.write("PROGRAM2.CAL", "return CalcPrecision() CalcForm()\n");
  const std::string before = "1 2 P 7 MS 0 1 Scientific C";
  const std::string after = "C MR 0 1 P2 C 2 + 3 =";
  std::vector<std::string> settings{"TOVALIN_KEYS_PEAK=1"};
  // A sanitizer's heap grows faster than the stack: the guard is reached
  // under a higher ceiling there.
  if (!normal_build && !h.hog) settings.push_back(kGuardFirst);
  const Driven run = drive(folder, before + " " + h.keys + " " + after, settings);
  EXPECT_EQ(run.status, 0) << testing::PrintToString(run.errors);
  const std::string shown = run.displays;
  const std::string tail = std::string(" ") + h.shown + " 0 0 0 7 12 ENGINEERING 0 2 2 3 5";
  EXPECT_TRUE(shown.ends_with(tail)) << shown << "\nshould end with\n" << tail;
  if (h.said != nullptr) {
    EXPECT_EQ(lines_with(run.errors, h.said), 1) << testing::PrintToString(run.errors);
  }
  EXPECT_EQ(lines_with(run.errors, "recursed"),
            h.said != nullptr && std::string_view(h.said).find("recursed") != std::string_view::npos)
      << testing::PrintToString(run.errors);
  // The macro's own reports only: never the interpreter's traceback of every level.
  EXPECT_LT(run.errors.size(), 10u) << testing::PrintToString(run.errors);
  // The ceiling, the grace and what the driver has besides.
  if (h.hog && normal_build) {
    EXPECT_LT(peak_kib(run), (256 + 96) * 1024);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, Macros, testing::ValuesIn(hostile));

// Every SET runs a number check: a million of them in one run keep the
// program at the size it had after its first few.
TEST(Macros, AMillionSetsInOneRunKeepMemoryFlat) {
  if (!normal_build) GTEST_SKIP() << "a sanitizer's own memory (shadow, quarantine) is no figure of ours";
  Folder folder;
  folder.write("PROGRAM1.CAL",
               "do i = 1 to 1000000; 'SET 1' i; if rc <> 0 then return rc; end\n"
               "do i = 1 to 100000; 'GET 1 v'; 'DISPLAY' v; x = CalcPrecision() CalcForm(); end\n"
               "return v\n");
  const Driven run = drive(folder, "P1 MR 0 1", {"TOVALIN_KEYS_PEAK=1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.displays, "0 1000000 1000000 1000000 1000000");
  EXPECT_GT(peak_kib(run), 0) << testing::PrintToString(run.errors);
  EXPECT_LT(peak_kib(run), 40 * 1024);
}

// A macro that traps the halt and recurses on has no way back: the program
// ends with one line, its exit status says it failed, and the registers and
// the precision it had are there at the next start.
TEST(Macros, RecursionPastTheHaltEndsTheProgramWithOneLineAndKeepsTheState) {
  // Under a sanitizer the heap, not the stack, runs out first there.
  if (!normal_build) GTEST_SKIP() << "the stack's end is reached in the normal build only";
  Folder folder;
  folder.write("PROGRAM1.CAL", "call f\nf: signal on halt name again\ncall f\nagain: call f\n");
  folder.write("PROGRAM2.CAL", "return CalcPrecision()\n");
  const std::string state = "XDG_STATE_HOME=" + (folder / "state").string();
  const Driven run = drive(folder, "1 2 P 7 MS 0 1 P1 2 + 3 =", {state, kGuardFirst});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.displays, "0 1 12 0 7 7 7 7");
  ASSERT_EQ(run.errors.size(), 1u) << testing::PrintToString(run.errors);
  EXPECT_EQ(run.errors[0],
            "tovalin4: PROGRAM1.CAL recursed too deeply, past its halt, and used up its stack; the "
            "calculator ends");
  const Driven next = drive(folder, "MR 0 1 P2", {state});
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.displays, "0 0 0 7 12");
}

}  // namespace
}  // namespace faults
