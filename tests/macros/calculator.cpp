// The calculator's environment of calculator.h over the REXX interface.
#include "tests/macros/calculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "macro/environment.h"
#include "macro/macro_table.h"
#include "macro/registers.h"
#include "macro/state.h"
#include "platform/rexx/rexx.h"
#include "tests/support/file_text.h"

namespace macro_test {
namespace {

using namespace os2;

std::vector<std::string> recorded;
std::optional<std::string> whole;

// The calculator's own handler, its answer noted as it goes back.
APIRET recording_command(PRXSTRING command, USHORT* flags, PRXSTRING result) {
  const APIRET rc = macro::calculator_command(command, flags, result);
  const std::string_view text = command != nullptr && command->strptr != nullptr
                                    ? std::string_view(command->strptr, command->strlength)
                                    : std::string_view();
  recorded.push_back(std::string(text) + " -> " + std::string(result->strptr, result->strlength));
  // The handler takes RESULT only from the runner's thread; here it is seen on its way.
  const std::size_t start = text.find_first_not_of(' ');
  if (start != std::string_view::npos && text.substr(start, 6) == "RESULT") {
    const std::string_view rest = text.substr(start + 6);
    const std::size_t value = rest.find_first_not_of(' ');
    whole = std::string(value == std::string_view::npos ? std::string_view() : rest.substr(value));
  }
  return rc;
}

// The calculator's registrations, and the number check's macro read as a
// keypad reads it at start-up, from the folder of the shipped macros.
void set_up_once() {
  static const bool done = [] {
    RexxRegisterFunctionExe("CalcPrecision", macro::calc_precision);
    RexxRegisterFunctionExe("CalcForm", macro::calc_form);
    RexxRegisterSubcomExe("Calculator", recording_command, nullptr);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(TOVALIN_SOURCE_DIR "/macros");
    macro::read_macro_image(macro::number_check_macro);
    std::filesystem::current_path(here);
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
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() {
    if (tokens.strptr) RexxFreeMemory(tokens.strptr);
  }
};

Image& image_of(std::string_view file) {
  static std::map<std::string, Image, std::less<>> images;
  auto found = images.find(file);
  if (found == images.end()) {
    found = images.try_emplace(std::string(file)).first;
    found->second.source = test_support::file_text(std::string(TOVALIN_SOURCE_DIR "/macros/") + std::string(file));
  }
  return found->second;
}

}  // namespace

void reset_calculator() {
  set_up_once();
  macro::init_state();
  macro::clear_registers();
  recorded.clear();
  whole.reset();
}

void set_precision(std::string_view digits) {
  ASSERT_TRUE(macro::set_precision(digits)) << digits;
}

void set_engineering(bool engineering) { macro::set_form(engineering ? 1 : 0); }

std::optional<std::string> slot(int n) { return macro::copy_registers()[static_cast<std::size_t>(n - 1)]; }

void put(int n, std::string_view text) { macro::store_register(n, text); }

std::string display() { return macro::state.entry_buffer; }

const std::vector<std::string>& answers() { return recorded; }

std::optional<std::string> told_whole() { return whole; }

std::optional<std::string> run_macro(std::string_view file, const std::vector<std::string>& args) {
  set_up_once();
  Image& image = image_of(file);
  if (image.source.empty()) {
    ADD_FAILURE() << file << " is missing or empty";
    return std::nullopt;
  }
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
  image.tokens = instore[1];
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
