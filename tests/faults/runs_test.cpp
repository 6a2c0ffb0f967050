// Runs the interpreter fails or refuses: the key answers "Error", standard
// error says why, and the next keys work.
#include <gtest/gtest.h>

#include <string>

#include "macro/macro_table.h"
#include "macro/programs.h"
#include "macro/variant.h"
#include "platform/rexx/rexx.h"
#include "tests/faults/support.h"

namespace faults {
namespace {

using namespace os2;

TEST(Runs, AnInterpreterErrorIsShownAsErrorAndNamedOnStandardError) {
  Folder folder;
  folder.write("PLUS.CAL", "parse arg a, b\nreturn a / (b - b)\n");
  const Driven run = drive(folder, "2 + 3 = 4 - 1 =");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.displays, "0 2 2 3 Error 4 4 1 3");
  EXPECT_EQ(lines_with(run.errors, "Error 42 running \"PLUS.CAL\", line 2"), 1)
      << testing::PrintToString(run.errors);
}

// The interpreter refuses every run that passes a halt exit, before running
// anything: a program whose exit list it cannot take.
LONG no_exit(LONG, LONG, PEXIT) { return RXEXIT_NOT_HANDLED; }
constexpr LONG halt_exit = 7;
RXSYSEXIT refused_exits[] = {{"FaultHalt", halt_exit}, {nullptr, RXENDLST}};
const macro::Variant refusing{"tovalin4", macro::tovalin4_variant.layout, refused_exits, {}, nullptr};
void choose_refusing() { macro::use_variant(refusing); }
const shell::Program refusing_program{"tovalin4",
                                      macro::tovalin4_program.resources,
                                      macro::tovalin4_program.calculator,
                                      choose_refusing,
                                      nullptr,
                                      nullptr};

TEST(Runs, ARunTheInterpreterRefusesIsShownAsErrorAndNamed) {
  RexxRegisterExitExe("FaultHalt", no_exit, nullptr);
  Folder folder;
  testing::internal::CaptureStderr();
  std::string shown;
  {
    Keypad keypad(folder, refusing_program);
    ASSERT_TRUE(keypad.started());
    for (const char* key : {"2", "+", "3", "="}) keypad.click(key);
    keypad.settle();
    shown = keypad.display();
    // The keypad goes on: keys that run nothing still work.
    for (const char* key : {"C", "4", "2"}) keypad.click(key);
    keypad.settle();
    shown += ' ' + keypad.display();
    EXPECT_TRUE(keypad.close());
  }
  macro::use_variant(macro::tovalin4_variant);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(shown, "Error 42");
  EXPECT_NE(errors.find("tovalin4: the interpreter refused to run PLUS.CAL"), std::string::npos) << errors;
  RexxDeregisterExit("FaultHalt", nullptr);
}

}  // namespace
}  // namespace faults
