// The environment "Calculator" as the macros see it: each command is issued
// by a real macro run on the calling thread, which answers with RC, the
// condition the command raised and the variable V. The rows run in order in
// one calculator, so later rows see the registers earlier rows set. (Regina
// raises ERROR for the failure flag too, so both read "ERROR" here.)
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "macro/registers.h"
#include "macro/runner.h"
#include "macro/state.h"
#include "tests/macro/support.h"

namespace macro_test {
namespace {

using namespace os2;

constexpr int command_macro = 11;  // MEMPLUS.CAL in this folder

constexpr std::string_view command_runner =
    "command = arg(1)\n"
    "v = 'unset'\n"
    "flag = 'ok'\n"
    "call on error name raised\n"
    "call on failure name raised\n"
    "command\n"
    "return rc flag v\n"
    "raised: flag = condition('C'); return\n";

std::string run_command(const std::string& command) {
  char buffer[512];
  RXSTRING result{sizeof buffer, buffer};
  const RXSTRING argument{static_cast<ULONG>(command.size()), const_cast<char*>(command.data())};
  const LONG rc = macro::run_macro_sync(command_macro, argument, nullptr, &result);
  if (rc != 0 || result.strptr == nullptr) return "run failed " + std::to_string(rc);
  std::string answer(result.strptr, result.strlength);
  if (result.strptr != buffer) DosFreeMem(result.strptr);
  return answer;
}

const std::string long_number(200, '7');

struct Case {
  Case(std::string command, std::string answer, std::optional<std::string> entry = {}, long slot = 0,
       std::string slot_text = "")
      : command(std::move(command)),
        answer(std::move(answer)),
        entry(std::move(entry)),
        slot(slot),
        slot_text(std::move(slot_text)) {}
  std::string command;
  std::string answer;                // RC, condition, V
  std::optional<std::string> entry;  // what DISPLAY left, when it matters
  long slot;                         // a register to look at afterwards, or 0
  std::string slot_text;
};

const Case cases[] = {
    {"set 7 12.5", "0 ok unset", {}, 7, "12.5"},
    {"SET 7", "3 ERROR unset", {}, 7, "12.5"},
    {"SET 0 5", "2 ERROR unset"},
    {"SET 51 5", "2 ERROR unset"},
    {"SET -7 5", "2 ERROR unset"},
    {"SET 99999999999999999999 5", "2 ERROR unset"},
    {"SET X 5", "2 ERROR unset"},
    {"SET7 5", "1 ERROR unset"},
    {"SET 7 abc", "4 ERROR unset", {}, 7, "12.5"},
    {"SET 7 1 2", "4 ERROR unset", {}, 7, "12.5"},
    {"SET   07    1E3", "0 ok unset", {}, 7, "1E3"},
    {"SET 8 " + long_number, "0 ok unset", {}, 8, long_number},
    {"GET 8 V", "0 ok " + long_number},
    {"GET 9 V", "0 ok 0", {}, 9, "0"},
    {"GETX 7 V", "0 ok 1E3"},
    {"get 7 v", "0 ok 1E3"},
    {"GET9 V", "2 ERROR unset"},
    {"GET 9 V ", "5 ERROR unset"},
    {"GET 9", "3 ERROR unset"},
    // A keyword with nothing after it reads register number 0.
    {"GET", "2 ERROR unset"},
    {"GET ", "2 ERROR unset"},
    {"SET ", "2 ERROR unset"},
    {"DISPLAY", "0 ok unset", ""},
    {"DISPLAY7", "0 ok unset", "7"},
    {"  display   3.5", "0 ok unset", "3.5"},
    {"DISPLAY 12345678901234567890123", "0 ok unset", "12345678901234567890123"},
    // Longer than the entry holds: shown as "Error", never cut.
    {"DISPLAY 123456789012345678901234", "0 ok unset", "Error"},
    {"ERASE 7", "1 ERROR unset"},
    {"", "1 ERROR unset"},
};

TEST(Environment, AnswersEachCommand) {
  Folder folder(standard_macros());
  folder.write("MEMPLUS.CAL", command_runner);
  Keypad keypad;
  for (const Case& c : cases) {
    SCOPED_TRACE("command: \"" + c.command + "\"");
    EXPECT_EQ(run_command(c.command), c.answer);
    if (c.entry) {
      EXPECT_EQ(std::string(macro::state.entry_buffer), *c.entry);
      EXPECT_EQ(macro::state.entry.strlength, c.entry->size());
    }
    if (c.slot != 0) {
      EXPECT_EQ(macro::register_text(c.slot), c.slot_text);
    }
  }
}

TEST(Environment, FunctionsAnswerPrecisionAndForm) {
  Folder folder(standard_macros());
  folder.write("MEMPLUS.CAL", "return CalcPrecision(1, 2) CalcForm()\n");
  Keypad keypad;
  EXPECT_EQ(run_command(""), "9 SCIENTIFIC");
  keypad.press("2 5 P Scientific");
  EXPECT_EQ(run_command(""), "25 ENGINEERING");
}

}  // namespace
}  // namespace macro_test
