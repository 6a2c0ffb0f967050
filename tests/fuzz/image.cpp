// Macro image loading of arbitrary file bytes: PLUS.CAL is written with the
// input, loaded and released. A loaded image holds the file byte for byte
// and is ready or refused, never missing; a released one is empty. A ready
// image is run through the interpreter on "2" and "3" when its source can
// only be cheap: straight-line code over a few words, with no loops, calls,
// labels, host environments, file functions or powers (0 ** -1 never ends),
// and few assignments (each may double a text).
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "macro/environment.h"
#include "macro/macro_table.h"
#include "macro/registers.h"
#include "macro/runner.h"
#include "macro/state.h"
#include "tests/fuzz/fixture.h"

namespace {

using namespace os2;

constexpr int plus = 2;
constexpr std::size_t max_run_size = 512;
constexpr int max_assignments = 8;

// clang-format off
constexpr std::array<std::string_view, 24> cheap_words = {
    "parse", "arg", "return", "exit", "if", "then", "else", "nop", "numeric", "form",
    "scientific", "engineering", "select", "when", "otherwise", "end", "datatype",
    "calcprecision", "calcform", "length", "abs", "max", "min", "sign"};
// clang-format on
// Variable names that are none of the suffixes that make a string hexadecimal or binary.
constexpr std::string_view cheap_variables = "anrvt";

bool cheap_word(std::string word) {
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.') return word.size() <= 4;
  if (word.size() == 1 && cheap_variables.find(word[0]) != std::string_view::npos) return true;
  return std::find(cheap_words.begin(), cheap_words.end(), word) != cheap_words.end();
}

bool cheap_to_run(std::string_view source) {
  if (source.size() > max_run_size || source.find("**") != std::string_view::npos) return false;
  if (std::count(source.begin(), source.end(), '=') > max_assignments) return false;
  std::string word;
  char previous = ' ';
  for (const char c : source) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '.' || c == '_') {
      word += c;
      previous = c;
      continue;
    }
    if (!word.empty() && !cheap_word(word)) return false;
    word.clear();
    // Only plain characters; no labels; a quoted name before "(" would call it.
    if (std::strchr(" \t\r\n;,+-*/%|&=<>\\()'\"", c) == nullptr || c == '\0') return false;
    if (c == '(' && (previous == '\'' || previous == '"')) return false;
    previous = c;
  }
  return word.empty() || cheap_word(word);
}

void set_up() {
  fuzz::enter_macro_folder();
  macro::register_environment();
  for (int index = 0; index < macro::macro_count; ++index) macro::load_macro_image(index);
  macro::init_state();
  macro::clear_registers();
}

void run() {
  char two[] = "2", three[] = "3";
  const RXSTRING first{1, two}, second{1, three};
  char buffer[macro::max_result_length + 1];
  RXSTRING result{sizeof buffer, buffer};
  macro::run_macro_sync(plus, first, &second, &result);
  if (result.strptr != nullptr && result.strptr != buffer) DosFreeMem(result.strptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (set_up(), true);
  (void)ready;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::write_file("PLUS.CAL", bytes);
  macro::load_macro_image(plus);
  const macro::MacroImage& image = macro::macro_images[plus];
  fuzz::require(image.state == macro::ImageState::ready || image.state == macro::ImageState::broken,
                "a regular file loads as ready or refused");
  if (image.state == macro::ImageState::ready) {
    fuzz::require(image.instore[0].strlength == size, "the image holds the whole file");
    fuzz::require(size == 0 || std::memcmp(image.instore[0].strptr, data, size) == 0, "byte for byte");
    if (cheap_to_run(bytes)) run();
  } else {
    fuzz::require(image.instore[1].strptr == nullptr, "a refused image holds no tokenized image");
  }
  fuzz::check_state();
  macro::release_macro_image(plus);
  fuzz::require(image.state == macro::ImageState::empty && image.instore[0].strptr == nullptr &&
                    image.instore[1].strptr == nullptr,
                "a released image is empty");
  return 0;
}
