// What the fuzz targets share: a folder of their own holding copies of the
// shipped macros, made the current directory once per process, and the check
// of the calculator state that must hold whenever no run is in progress.
// A broken rule aborts, which the fuzzer reports as a crash with its input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "macro/state.h"

namespace fuzz {

inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz: state rule broken: %s\n", what);
  std::abort();
}

inline void require(bool holds, const char* what) {
  if (!holds) fail(what);
}

// A text that ends within its buffer and whose length field says so.
inline void check_text(const os2::RXSTRING& text, const char* buffer, std::size_t size, const char* name) {
  require(text.strptr == buffer, name);
  const void* end = std::memchr(buffer, '\0', size);
  require(end != nullptr, name);
  require(text.strlength == static_cast<std::size_t>(static_cast<const char*>(end) - buffer), name);
}

inline void check_state() {
  const macro::State& s = macro::state;
  check_text(s.accumulator, s.accumulator_buffer, sizeof s.accumulator_buffer, "accumulator text");
  // After an operator key the entry's length is 0 while its text still shows.
  require(s.entry.strptr == s.entry_buffer, "entry points into its buffer");
  const void* end = std::memchr(s.entry_buffer, '\0', sizeof s.entry_buffer);
  require(end != nullptr, "entry ends within its buffer");
  const std::size_t shown = static_cast<std::size_t>(static_cast<const char*>(end) - s.entry_buffer);
  require(s.entry.strlength == shown || s.entry.strlength == 0, "entry length is its text's");
  require(s.entry_count >= 0 && s.entry_count <= macro::max_typed + 1, "entry count 0 to 19");
  require(s.entry_count == 0 || s.entry.strlength == static_cast<std::size_t>(s.entry_count),
          "typed characters are the entry");
  require(std::memchr(s.precision, '\0', sizeof s.precision) != nullptr, "precision ends within its buffer");
  require(s.register_digits_expected >= 0 && s.register_digits_expected <= 2, "register digits 0 to 2");
}

inline std::filesystem::path& macro_folder() {
  static std::filesystem::path folder;
  return folder;
}

// A temporary folder with copies of macros/*.CAL becomes the current
// directory for the rest of the process; it is removed at exit. The keypads
// keep no state between inputs, so that each input does what it did alone.
inline void enter_macro_folder() {
  namespace fs = std::filesystem;
  if (!macro_folder().empty()) return;
  setenv("TOVALIN_STATE", "off", 1);
  std::string name = (fs::temp_directory_path() / "tovalin-fuzz-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) fail("a temporary folder");
  macro_folder() = name;
  for (const auto& entry : fs::directory_iterator(TOVALIN_SOURCE_DIR "/macros"))
    if (entry.path().extension() == ".CAL") fs::copy_file(entry.path(), macro_folder() / entry.path().filename());
  fs::current_path(macro_folder());
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(macro_folder(), ignored);
  });
}

inline void write_file(const char* name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
