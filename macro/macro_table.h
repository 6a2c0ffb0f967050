// The 17 macro files by index and the macro images held for them: each file
// is read whole when it is loaded (at most 16 MiB, text with a clause). At
// start-up the files are read and judged by the interpreter once the keypad
// is on show (the runner does the judging, before any run queued after), so
// that a missing or broken macro shows moments after the window does; each
// image is made at its macro's first run, and no later run parses it again.
//
// Not here: when a macro runs (dispatch.cpp) or how (runner.cpp).
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "platform/rexx/rexx.h"

namespace macro {

inline constexpr int macro_count = 17;
inline constexpr int first_program_macro = 7;
inline constexpr int first_memory_macro = 11;
inline constexpr int first_one_argument_macro = 14;  // MR and MC take the register number only
inline constexpr int number_check_macro = 16;

extern const std::array<const char*, macro_count> macro_names;

enum class ImageState : unsigned char {
  empty,      // never loaded, or released
  missing,    // the file could not be opened, measured or read: an empty source
  broken,     // the interpreter refused the source
  ready,      // source and tokenized image, ready to run
  unchecked,  // the source, read and sound as text, waiting to be tokenized
  sound,      // the interpreter took the source after start-up: tokenized at its first run
};

struct MacroImage {
  os2::RXSTRING instore[2];        // source text, tokenized image: the interpreter's in-storage pair
  std::unique_ptr<char[]> source;  // owns instore[0]
  // The file it was read from: the name in the table, or the key set's
  // file of that name (key_set.h). Main thread.
  std::string file;
  // Counts the changes of the source (main thread): what is worked out from
  // the source on every run's end (the key's tooltip) is worked out again
  // only when it moved.
  unsigned source_changes = 0;
  // Read on the main thread (tooltips) while the thread that tokenizes the
  // image sets it. instore[1] belongs to the thread that tokenizes and runs
  // the image: the runner, the checker for the number check.
  std::atomic<ImageState> state{ImageState::empty};
};

// Never destroyed: a run still going on when the window closes keeps using
// its image, and the interpreter quotes the source in its error reports,
// while the process ends.
extern std::array<MacroImage, macro_count>& macro_images;

// Reads the file (the key set's when it has one) and leaves a sound one unchecked; a missing, unreadable,
// oversized, empty or non-text file leaves a defined image that never runs,
// and one line on standard error that says why. Main thread.
void read_macro_image(int index);
// Reads every file not read yet (its image empty). The
// keypad reads the number check's at start-up, for the state file's numbers,
// and the others once it is on show or at its first key, whichever comes first.
void read_unread_macro_images();
// Reads the file and tokenizes it at once, on the checker (an edited macro);
// a broken one is said as above. Main thread, no run pending.
void load_macro_image(int index);
// Frees both halves and leaves the image empty; harmless when already empty.
// Main thread, no run pending: waits for the check after start-up.
void release_macro_image(int index);
bool macro_ready(int index);
// The file a macro image is read from in the key set in use (key_set.h).
std::string macro_file_of(int index);

// On the thread that runs the image: tokenizes it there when it is still
// unchecked or sound (a broken one is said then), and gives the state it has
// now; the parse tree the interpreter keeps goes with a fresh interpreter
// when no other thread has one. The image stays as it was when a halt meant
// for a run stopped the tokenizing.
ImageState make_macro_ready(int index);

// The check after start-up. Main thread: queued, so that releasing an image
// waits for it. Then on the runner: the source of every unchecked image is
// judged by tokenizing it apart (a broken one is said, a sound one is made
// at its first run, so that only the macros in use hold an image), the
// interpreter renewed now and then so that the parse trees it keeps are
// given back, and the end marked.
void image_check_queued();
void check_unchecked_images();

}  // namespace macro
