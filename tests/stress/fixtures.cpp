#include "tests/stress/fixtures.h"

#include "tests/support/file_text.h"

namespace stress {

namespace {

std::string shipped(const std::string& name) {
  return test_support::file_text(std::string(TOVALIN_SOURCE_DIR) + "/macros/" + name);
}

// What each of them does when its key runs it; the rest are the shipped ones.
// clang-format off
const Files fixture_macros = {
    // An interpreter error at every run.
    {"MINUS.CAL", "parse arg a, b\nreturn a / 0\n"},
    // A syntax error (41) raised while it runs.
    {"DIVIDE.CAL", "parse arg a, b\nx = 'abc' + a\nreturn x\n"},
    // Refused when it is loaded: its key never reaches the interpreter.
    {"REMAIND.CAL", "return (1 +\n"},
    // A result far longer than the display.
    {"INTEGER.CAL", "return copies('9', 4000)\n"},
    // A long DISPLAY text, then a value.
    {"POWER.CAL", "parse arg a, b\n'DISPLAY' copies('x', 3000)\nreturn a\n"},
    // Every register stored and read back; a mismatch shows "Bad".
    {"PROGRAM1.CAL",
     "do r = 1 to 50\n  'SET' r r * 1.5\n  if rc <> 0 then return 'Bad'\n"
     "  'GET' r 'v'\n  if rc <> 0 | v <> r * 1.5 then return 'Bad'\nend\nreturn v\n"},
    // Loops for a while.
    {"PROGRAM2.CAL", "do i = 1 to 3000\n  x = i * 2\nend\nreturn arg(1)\n"},
    // Results of every length around what fits, and none at all.
    {"PROGRAM3.CAL",
     "n = random(0, 24)\nif n = 0 then return\nif n = 1 then exit\nreturn copies('7', n)\n"},
    // DISPLAY, then an error.
    {"PROGRAM4.CAL", "'DISPLAY' arg(1) || 'E5'\nx = 1 / 0\n"},
    // SET, GET and DISPLAY in a loop, every SET a number check; a mismatch
    // shows "Bad".
    {"MEMCLEAR.CAL",
     "parse arg r\ndo i = 1 to 300\n  'SET' r i / 4\n  if rc <> 0 then exit\n  'GET' r 'v'\n"
     "  if v <> i / 4 then do; 'DISPLAY Bad'; exit; end\n  'DISPLAY' v\nend\n"},
    // Commands the environment refuses.
    {"MEMMINUS.CAL",
     "parse arg r, v\n'SET 99 1'\n'SET' r 'not-a-number'\n'GET' r '1bad'\n'BOGUS'\n"
     "'GET' r 'x'\n'DISPLAY' x\n"},
};
// clang-format on

const char* macro_files[] = {"MULTIPLY.CAL", "MINUS.CAL",   "PLUS.CAL",     "DIVIDE.CAL",   "INTEGER.CAL",
                             "REMAIND.CAL",  "POWER.CAL",   "PROGRAM1.CAL", "PROGRAM2.CAL", "PROGRAM3.CAL",
                             "PROGRAM4.CAL", "MEMPLUS.CAL", "MEMMINUS.CAL", "MEMSTORE.CAL", "MEMRECAL.CAL",
                             "MEMCLEAR.CAL", "DATATYPE.CAL"};

// The number check itself issues commands: its SET is refused (it would wait
// for itself), its GET reads a register. Then it checks as shipped.
std::string commanding_check() {
  return "'SET 1 1'\nif rc <> 1 then exit 0\n'GET 2 probe'\n" + shipped("DATATYPE.CAL");
}

Files macro_program_files() {
  Files files;
  for (const char* name : macro_files) {
    std::string text = std::string_view(name) == "DATATYPE.CAL" ? commanding_check() : shipped(name);
    for (const auto& [fixture, source] : fixture_macros)
      if (fixture == name) text = source;
    files.emplace_back(name, text);
  }
  return files;
}

}  // namespace

Files files_for(std::string_view program) {
  if (program == "tovalin2")
    return {{"PROGRAM1.TVL", shipped("PROGRAM1.TVL")},
            // Fails, raises an error, answers a text, or loops, by turns.
            {"PROGRAM2.TVL",
             "parse arg x, y\nn = random(1, 5)\nif n = 1 then return x / 0\nif n = 2 then return 'abc'\n"
             "if n = 3 then return copies('9', 300)\nif n = 4 then do i = 1 to 3000; end\nreturn x + y\n"}};
  if (program == "tovalin4" || program == "tovalin6") return macro_program_files();
  return {};
}

}  // namespace stress
