// The stand-in calculator of calculator_stub.h over the interpreter's API.
#include "tests/macros/calculator_stub.h"

#define INCL_RXSUBCOM
#define INCL_RXFUNC
#define INCL_RXSHV
#include <rexxsaa.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace macro_test {
namespace {

Calculator state;

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

bool keyword(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

// A register number as the calculator reads it (leading digits, none give 0)
// and what follows the first blank after it, if there is such a blank.
struct Operands {
  long number;
  std::optional<std::string_view> rest;
};

Operands read_register(std::string_view text) {
  text = skip_blanks(text);
  const long number = std::strtol(std::string(text).c_str(), nullptr, 10);
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {number, std::nullopt};
  return {number, skip_blanks(text.substr(blank + 1))};
}

bool is_number(std::string_view text) {
  const auto answer = run_macro("DATATYPE.CAL", {std::string(text), "Number"});
  return answer && answer->starts_with('1');
}

char set_command(std::string_view text) {
  const auto [number, value] = read_register(text);
  if (number < 1 || number > 50) return '2';
  if (!value) return '3';
  if (!is_number(*value)) return '4';
  state.registers[number] = std::string(*value);
  return '0';
}

char get_command(std::string_view text) {
  const auto [number, name] = read_register(text);
  if (number < 1 || number > 50) return '2';
  if (!name) return '3';
  std::string variable(*name);
  std::string value = state.registers[number].value_or("0");
  SHVBLOCK request{};
  request.shvname = {variable.size(), variable.data()};
  request.shvnamelen = variable.size();
  request.shvvalue = {value.size(), value.data()};
  request.shvvaluelen = value.size();
  request.shvcode = RXSHV_SYSET;
  return RexxVariablePool(&request) > 1 ? '5' : '0';
}

char command(std::string_view text) {
  text = skip_blanks(text);
  if (keyword(text, "SET ")) return set_command(text.substr(4));
  if (keyword(text, "GET")) return get_command(text.substr(std::min<size_t>(4, text.size())));
  if (keyword(text, "DISPLAY")) {
    state.display = std::string(skip_blanks(text.substr(7)));
    return '0';
  }
  return '1';
}

APIRET APIENTRY calculator_command(PRXSTRING text, PUSHORT flags, PRXSTRING result) {
  const std::string_view command_text(text->strptr, text->strlength);
  const char answer = command(command_text);
  state.answers.push_back(std::string(command_text) + " -> " + answer);
  if (answer != '0') *flags = answer == '1' ? RXSUBCOM_FAILURE : RXSUBCOM_ERROR;
  result->strptr[0] = answer;
  result->strptr[1] = '\0';
  result->strlength = 1;
  return 0;
}

void answer_text(PRXSTRING result, std::string_view text) {
  std::memcpy(result->strptr, text.data(), text.size());
  result->strptr[text.size()] = '\0';
  result->strlength = text.size();
}

APIRET APIENTRY calc_precision(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
  answer_text(result, state.precision);
  return 0;
}

APIRET APIENTRY calc_form(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
  answer_text(result, state.engineering ? "ENGINEERING" : "SCIENTIFIC");
  return 0;
}

void register_once() {
  static const bool done = [] {
    // A misspelt function name must fail the macro, not start a program.
    setenv("REGINA_OPTIONS", "NOEXT_COMMANDS_AS_FUNCS", 0);
    RexxRegisterFunctionExe("CalcPrecision", calc_precision);
    RexxRegisterFunctionExe("CalcForm", calc_form);
    RexxRegisterSubcomExe("Calculator", calculator_command, nullptr);
    return true;
  }();
  (void)done;
}

const std::string& source_of(std::string_view file) {
  static std::map<std::string, std::string, std::less<>> sources;
  auto found = sources.find(file);
  if (found == sources.end()) {
    std::ifstream in(std::string(TOVALIN_SOURCE_DIR "/macros/") + std::string(file), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    found = sources.emplace(std::string(file), text.str()).first;
  }
  return found->second;
}

}  // namespace

Calculator& calculator() { return state; }

void reset_calculator() { state = Calculator{}; }

std::optional<std::string> run_macro(std::string_view file, const std::vector<std::string>& args) {
  register_once();
  std::string source = source_of(file);
  if (source.empty()) {
    ADD_FAILURE() << file << " is missing or empty";
    return std::nullopt;
  }
  std::vector<std::string> copies(args);
  std::vector<RXSTRING> argv;
  for (auto& arg : copies) argv.push_back({arg.size(), arg.data()});
  RXSTRING instore[2] = {{source.size(), source.data()}, {0, nullptr}};
  char buffer[256];
  RXSTRING result{sizeof buffer, buffer};
  SHORT return_code = 0;
  const std::string name(file);
  const auto status = static_cast<long>(RexxStart(static_cast<LONG>(argv.size()), argv.data(), name.c_str(), instore,
                                                  "Calculator", RXFUNCTION, nullptr, &return_code, &result));
  if (instore[1].strptr) RexxFreeMemory(instore[1].strptr);
  if (status != 0) {
    ADD_FAILURE() << file << " failed in the interpreter: " << status;
    return std::nullopt;
  }
  if (!result.strptr) return std::nullopt;
  std::string text(result.strptr, result.strlength);
  if (result.strptr != buffer) RexxFreeMemory(result.strptr);
  return text;
}

}  // namespace macro_test
