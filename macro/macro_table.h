// The 17 macro files by index and the macro images held for them: each file
// is read whole when it is loaded (at most 16 MiB, text with a clause) and
// tokenized at once on the checker thread, so a broken macro shows at
// start-up and no run has to parse its macro.
//
// Not here: when a macro runs (dispatch.cpp) or how (runner.cpp).
#pragma once

#include <array>
#include <memory>

#include "platform/rexx/rexx.h"

namespace macro {

inline constexpr int macro_count = 17;
inline constexpr int first_program_macro = 7;
inline constexpr int first_memory_macro = 11;
inline constexpr int first_one_argument_macro = 14;  // MR and MC take the register number only
inline constexpr int number_check_macro = 16;

extern const std::array<const char*, macro_count> macro_names;

enum class ImageState : unsigned char {
  empty,    // never loaded, or released
  missing,  // the file could not be opened, measured or read: an empty source
  broken,   // the interpreter refused the source
  ready,    // source and tokenized image, ready to run
};

struct MacroImage {
  os2::RXSTRING instore[2];        // source text, tokenized image: the interpreter's in-storage pair
  std::unique_ptr<char[]> source;  // owns instore[0]
  ImageState state;
};

// Never destroyed: a run still going on when the window closes keeps using
// its image, and the interpreter quotes the source in its error reports,
// while the process ends.
extern std::array<MacroImage, macro_count>& macro_images;

// Reads and tokenizes the file; a missing, unreadable, oversized, empty,
// non-text or broken file leaves a defined image that never runs, and one
// line on standard error that says why.
void load_macro_image(int index);
// Frees both halves and leaves the image empty; harmless when already empty.
void release_macro_image(int index);
bool macro_ready(int index);

}  // namespace macro
