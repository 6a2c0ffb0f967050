// What the fuzz targets share: a folder of their own holding copies of the
// shipped macros, made the current directory once per process, and the check
// of the calculator state that must hold whenever no run is in progress.
// A broken rule aborts, which the fuzzer reports as a crash with its input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "macro/state.h"
#include "tests/support/work_folder.h"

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

// A temporary folder with copies of macros/*.CAL; one that cannot be made
// throws, which ends the process.
struct MacroFolder : test_support::WorkFolder {
  MacroFolder() : WorkFolder("tovalin-fuzz") { copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL"); }
};

// The macro folder becomes the current directory for the rest of the
// process; it is removed at exit. The keypads keep no state between inputs,
// so that each input does what it did alone.
inline void enter_macro_folder() {
  setenv("TOVALIN_STATE", "off", 1);
  static const MacroFolder folder;
}

inline void write_file(const char* name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
