// The stand-in calculator of calculator_stub.h over the REXX interface.
#include "tests/macros/calculator_stub.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/rexx/rexx.h"

namespace macro_test {
namespace {

using namespace os2;

// The registered handlers get no pointer of their own from the interpreter, so this one object is
// how they share registers, display and answers with the tests.
Calculator state;

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Only the text is folded to upper case, so the word must be given in capitals. Nothing is asked
// of the character after it: "DISPLAY7" matches "DISPLAY".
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

// "07 5" gives 7 and "5"; "7" gives 7 and no rest, while "7 " gives 7 and an empty rest. An
// overlong number is clamped by strtol and so still falls outside the callers' range check.
Operands read_register(std::string_view text) {
  text = skip_blanks(text);
  const long number = std::strtol(std::string(text).c_str(), nullptr, 10);
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {number, std::nullopt};
  return {number, skip_blanks(text.substr(blank + 1))};
}

// Starts a second macro while the one that issued SET is still waiting for its answer. A run that
// returns nothing counts as not a number.
bool is_number(std::string_view text) {
  const auto answer = run_macro("DATATYPE.CAL", {std::string(text), "Number"});
  return answer && answer->starts_with('1');
}

// The checks run in a fixed order, so "SET 0" answers 2 although its value is missing too. The
// register changes only once all of them have passed.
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
  // An empty register reads as "0" but stays empty.
  std::string value = state.registers[number].value_or("0");
  SHVBLOCK request{};
  request.shvname = {variable.size(), variable.data()};
  request.shvnamelen = variable.size();
  request.shvvalue = {value.size(), value.data()};
  request.shvvaluelen = value.size();
  request.shvcode = RXSHV_SYSET;
  // The variable is set in the macro that issued the command. A return of 1 only says that the
  // variable is new, so it counts as success.
  return RexxVariablePool(&request) > 1 ? '5' : '0';
}

char command(std::string_view text) {
  text = skip_blanks(text);
  if (keyword(text, "SET ")) return set_command(text.substr(4));
  // Drops the keyword and one more character, whatever it is: "GETX 7 V" reads register 7, but
  // "GET9 V" loses its 9 and answers 2. The minimum keeps substr from throwing on a bare "GET".
  if (keyword(text, "GET")) return get_command(text.substr(std::min<size_t>(4, text.size())));
  if (keyword(text, "DISPLAY")) {
    state.display = std::string(skip_blanks(text.substr(7)));
    return '0';
  }
  return '1';
}

APIRET calculator_command(PRXSTRING text, USHORT* flags, PRXSTRING result) {
  const std::string_view command_text(text->strptr, text->strlength);
  // The whole result is kept apart from the answers, which follow the
  // registers and the display.
  if (std::string_view rest = skip_blanks(command_text); keyword(rest, "RESULT")) {
    state.whole = std::string(skip_blanks(rest.substr(6)));
    result->strptr[0] = '0';
    result->strptr[1] = '\0';
    result->strlength = 1;
    return 0;
  }
  const char answer = command(command_text);
  state.answers.push_back(std::string(command_text) + " -> " + answer);
  // The flag decides which condition the macro sees: failure for an unknown command, error for a
  // refused one. The digit itself travels in the result string.
  if (answer != '0') *flags = answer == '1' ? RXSUBCOM_FAILURE : RXSUBCOM_ERROR;
  result->strptr[0] = answer;
  result->strptr[1] = '\0';
  result->strlength = 1;
  return 0;
}

// The buffer belongs to the interpreter and must have room for the text and its closing null.
void answer_text(PRXSTRING result, std::string_view text) {
  std::memcpy(result->strptr, text.data(), text.size());
  result->strptr[text.size()] = '\0';
  result->strlength = text.size();
}

APIRET calc_precision(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
  answer_text(result, state.precision);
  return 0;
}

APIRET calc_form(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
  answer_text(result, state.engineering ? "ENGINEERING" : "SCIENTIFIC");
  return 0;
}

void register_once() {
  static const bool done = [] {
    RexxRegisterFunctionExe("CalcPrecision", calc_precision);
    RexxRegisterFunctionExe("CalcForm", calc_form);
    RexxRegisterSubcomExe("Calculator", calculator_command, nullptr);
    return true;
  }();
  (void)done;
}

// A macro file held as the calculator holds it: the source, and the
// tokenized image that its first run makes and every later run reuses.
struct Image {
  std::string source;
  RXSTRING tokens{0, nullptr};
  Image() = default;
  // The image owns its tokens, so a copy would free them twice.
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() {
    if (tokens.strptr) RexxFreeMemory(tokens.strptr);
  }
};

Image& image_of(std::string_view file) {
  // Map nodes stay where they are, so a reference held by an outer run survives when the nested
  // number check adds its own file.
  static std::map<std::string, Image, std::less<>> images;
  auto found = images.find(file);
  if (found == images.end()) {
    found = images.try_emplace(std::string(file)).first;
    std::ifstream in(std::string(TOVALIN_SOURCE_DIR "/macros/") + std::string(file), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the source empty, which run_macro reports as a test
    // failure.
    found->second.source = text.str();
  }
  return found->second;
}

}  // namespace

Calculator& calculator() { return state; }

// Assigns in place, so references from calculator() stay valid; registrations and tokenized images
// are kept.
void reset_calculator() { state = Calculator{}; }

std::optional<std::string> run_macro(std::string_view file, const std::vector<std::string>& args) {
  register_once();
  Image& image = image_of(file);
  if (image.source.empty()) {
    ADD_FAILURE() << file << " is missing or empty";
    return std::nullopt;
  }
  // RXSTRING wants writable characters, so the arguments are copied, and the copies must outlive
  // the run.
  std::vector<std::string> copies(args);
  std::vector<RXSTRING> argv;
  for (auto& arg : copies) argv.push_back({arg.size(), arg.data()});
  RXSTRING instore[2] = {{image.source.size(), image.source.data()}, image.tokens};
  char buffer[256];
  RXSTRING result{sizeof buffer, buffer};
  SHORT return_code = 0;
  const std::string name(file);
  const auto status =
      static_cast<long>(RexxStart(static_cast<LONG>(argv.size()), argv.data(), name.c_str(), instore,
                                  "Calculator", RXFUNCTION, nullptr, &return_code, &result));
  // Stored before the status is looked at, so that tokens made by a failing run still have an
  // owner to free them.
  image.tokens = instore[1];
  if (status != 0) {
    ADD_FAILURE() << file << " failed in the interpreter: " << status;
    return std::nullopt;
  }
  if (!result.strptr) return std::nullopt;
  std::string text(result.strptr, result.strlength);
  // A result too long for the buffer comes back in memory the interpreter allocated, which is
  // released here once copied.
  if (result.strptr != buffer) RexxFreeMemory(result.strptr);
  return text;
}

}  // namespace macro_test
