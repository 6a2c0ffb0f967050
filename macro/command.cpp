// The subcommand environment "Calculator". A command is a keyword, a register
// number and the rest of the text:
//   SET n value   stores value (a number) in register n       "0"; "2" "3" "4" "6" on error
//   GET n name    gives the macro's variable name register n  "0"; "2" "3" "5" on error
//   DISPLAY text  makes text the entry the calculator shows   "0"
//   RESULT text   tells every digit of the run's result, of
//                 which the macro answers the 20-character fit "0"
// and anything else answers "1" with a failure. A keyword with nothing after
// it reads register number 0 and so answers "2".
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "macro/checker.h"
#include "macro/environment.h"
#include "macro/registers.h"
#include "macro/runner.h"
#include "macro/state.h"
#include "macro/state_format.h"
#include "macro/tell.h"

namespace macro {

using namespace os2;

namespace {

struct Outcome {
  char answer;
  USHORT flag;  // RXSUBCOM_OK leaves the interpreter's flag alone
};

constexpr Outcome done{'0', RXSUBCOM_OK};
constexpr Outcome unknown{'1', RXSUBCOM_FAILURE};
constexpr Outcome bad_register{'2', RXSUBCOM_ERROR};
constexpr Outcome no_blank{'3', RXSUBCOM_ERROR};
constexpr Outcome not_a_number{'4', RXSUBCOM_ERROR};
constexpr Outcome variable_refused{'5', RXSUBCOM_ERROR};
constexpr Outcome too_long_to_keep{'6', RXSUBCOM_ERROR};

std::string_view skip_blanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view skip(std::string_view text, std::size_t count) {
  return text.substr(std::min(count, text.size()));
}

// Register number and the rest of the command after it, as strtol would read
// the number: white space, a sign, digits; no digits give 0.
struct Operands {
  long number;
  bool has_rest;
  std::string_view rest;  // after the first blank following the number and its blanks
};

Operands read_operands(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long number = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (number <= register_count) number = number * 10 + (text[at] - '0');  // past 50 it stays invalid
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {negative ? -number : number, false, {}};
  return {negative ? -number : number, true, skip_blanks(text.substr(blank))};
}

// The number check runs on the checker; a check that itself issues "SET"
// would wait for itself, so it is refused there.
Outcome set_command(std::string_view text) {
  if (on_checker_thread()) return unknown;
  const Operands operands = read_operands(text);
  if (!register_number_valid(operands.number)) return bad_register;
  if (!operands.has_rest) return no_blank;
  // The state file keeps no longer text: refused, rather than kept until
  // the next start and then lost without a word.
  if (operands.rest.size() > max_kept_register_length) {
    tell("SET " + std::to_string(operands.number) + " refused: its value has " +
         std::to_string(operands.rest.size()) + " characters, and a register keeps at most " +
         std::to_string(max_kept_register_length));
    return too_long_to_keep;
  }
  if (!check_number(operands.rest, "Number")) return not_a_number;
  store_register(operands.number, operands.rest);
  return done;
}

Outcome get_command(std::string_view text) {
  const Operands operands = read_operands(text);
  if (!register_number_valid(operands.number)) return bad_register;
  if (!operands.has_rest) return no_blank;
  const APIRET rc = set_rexx_variable(operands.rest, register_text(operands.number));
  return rc == RXSHV_OK || rc == RXSHV_NEWV ? done : variable_refused;
}

Outcome display_command(std::string_view text) {
  load_entry(RXSTRING{static_cast<ULONG>(text.size()), const_cast<char*>(text.data())});
  return done;
}

// Taken only from a run on the runner, and only when the run's answer is
// not "Error" (completion.cpp); the number check's is ignored.
Outcome result_command(std::string_view text) {
  tell_whole_result(text);
  return done;
}

struct Keyword {
  std::string_view word;  // compared without regard to case
  std::size_t skip;       // characters skipped from the keyword's start
  Outcome (*handler)(std::string_view operands);
};

// "GET", "DISPLAY" and "RESULT" may be followed by any character; "SET" needs its blank.
constexpr Keyword keywords[] = {
    {"SET ", 4, set_command},
    {"GET", 4, get_command},
    {"DISPLAY", 7, display_command},
    {"RESULT", 6, result_command},
};

bool starts_with_keyword(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

Outcome run_command(std::string_view command) {
  const std::string_view text = skip_blanks(command);
  for (const Keyword& keyword : keywords)
    if (starts_with_keyword(text, keyword.word))
      return keyword.handler(skip_blanks(skip(text, keyword.skip)));
  return unknown;
}

}  // namespace

APIRET calculator_command(PRXSTRING command, USHORT* flags, PRXSTRING result) {
  std::string_view text;
  if (command != nullptr && command->strptr != nullptr) {
    text = std::string_view(command->strptr, command->strlength);
    text = text.substr(0, text.find('\0'));  // the command ends at a NUL
  }
  const Outcome outcome = run_command(text);
  const char answer[2] = {outcome.answer, '\0'};
  set_result(*result, std::string_view(answer, 1));
  if (outcome.flag != RXSUBCOM_OK) *flags = outcome.flag;
  return 0;
}

}  // namespace macro
