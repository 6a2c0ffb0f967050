// The macro table and the macro images. A file that cannot be read, or that
// the interpreter refuses, gets an image that never reaches the interpreter:
// its key answers as a failed run, and the user learns why at start-up.
//
// Tokenizing the 17 shipped macros costs more than the rest of the start
// together, so the keypad shows first and the sources are judged just after;
// an image (77 KB for PLUS.CAL's 5.9 KB) is made only for a macro that runs.
#include "macro/macro_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "macro/checker.h"
#include "macro/key_set.h"
#include "macro/tell.h"
#include "macro/variant.h"
#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "platform/rexx/source_check.h"
#include "platform/rexx/thread_setup.h"

namespace macro {

using namespace os2;

const std::array<const char*, macro_count> macro_names = {
    "MULTIPLY.CAL", "MINUS.CAL",    "PLUS.CAL",     "DIVIDE.CAL",   "INTEGER.CAL",  "REMAIND.CAL",
    "POWER.CAL",    "PROGRAM1.CAL", "PROGRAM2.CAL", "PROGRAM3.CAL", "PROGRAM4.CAL", "MEMPLUS.CAL",
    "MEMMINUS.CAL", "MEMSTORE.CAL", "MEMRECAL.CAL", "MEMCLEAR.CAL", "DATATYPE.CAL"};

std::array<MacroImage, macro_count>& macro_images = dos::immortal<std::array<MacroImage, macro_count>>();

namespace {

// The file as it was read (the runner reports too, and must not look at the
// key set, which the main thread may be changing).
void report(int index, const std::string& what) {
  const std::string& file = macro_images[index].file;
  tell("macro file " + (file.empty() ? std::string(macro_names[index]) : file) + " " + what +
       "; its key will not run it");
}

// Larger is no macro a user writes, and reading it whole could take all the
// memory there is.
constexpr ULONG max_source_size = ULONG{16} << 20;

// The file's bytes, unchanged; else why they cannot be used.
std::optional<std::string> read_source(int index, MacroImage& image) {
  const std::string cannot_read = "is missing or cannot be read";
  HFILE file = 0;
  ULONG action = 0;
  image.file = macro_file_of(index);
  if (DosOpen(image.file.c_str(), &file, &action, 0, FILE_NORMAL,
              OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
              OPEN_FLAGS_WRITE_THROUGH | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_SHARE_DENYREADWRITE |
                  OPEN_ACCESS_READONLY,
              nullptr) != NO_ERROR)
    return cannot_read;
  std::optional<std::string> refused;
  FILESTATUS3 info{};
  if (DosQueryFileInfo(file, FIL_STANDARD, &info, sizeof info) != NO_ERROR) {
    refused = cannot_read;
  } else if (info.cbFile > max_source_size) {
    refused = "is too large (" + std::to_string(info.cbFile) + " bytes; at most " +
              std::to_string(max_source_size) + ")";
  } else {
    // Never a null pointer, even for an empty file: the interpreter would
    // then read the file by name instead of taking the image.
    image.source = std::make_unique_for_overwrite<char[]>(std::max<ULONG>(info.cbFile, 1));
    ULONG actual = 0;
    if (info.cbFile != 0 &&
        (DosRead(file, image.source.get(), info.cbFile, &actual) != NO_ERROR || actual != info.cbFile))
      refused = cannot_read;
    else
      image.instore[0] = {info.cbFile, image.source.get()};
  }
  DosClose(file);
  return refused;
}

// Why a source is no macro text, or nothing. The interpreter would stop at a
// NUL without a word, and a source without a clause would reach it as a
// macro that silently gives nothing.
std::optional<std::string> not_text(std::string_view source) {
  if (source.empty()) return "is empty";
  const std::size_t nul = source.find('\0');
  if (nul != std::string_view::npos) return "is not text (a NUL byte at offset " + std::to_string(nul) + ")";
  for (std::size_t at = 0; at < source.size(); ++at) {
    const auto c = static_cast<unsigned char>(source[at]);
    const bool control = c < 0x20 && std::strchr("\t\n\v\f\r", c) == nullptr;
    const bool last_eof = c == 0x1A && at + 1 == source.size();
    if (control && !last_eof) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", c);
      return "is not text (the control byte " + std::string(code) + " at offset " + std::to_string(at) + ")";
    }
  }
  if (!rexx::has_clause(source)) return "holds no REXX clause";
  return std::nullopt;
}

// Said once, by whichever thread finds it first.
void mark_broken(int index, LONG rc, ImageState was) {
  ImageState expected = was;
  if (macro_images[index].state.compare_exchange_strong(expected, ImageState::broken))
    report(index, "has a REXX error (" + std::to_string(rc < 0 ? -rc : rc) + ")");
}

// The interpreter's verdict on the source, in a pair of its own: the image
// is left as it is.
LONG tokenize_apart(int index) {
  RXSTRING pair[2] = {macro_images[index].instore[0], {0, nullptr}};
  const auto rc = static_cast<LONG>(tokenize_macro(macro_names[index], pair));
  release_tokenized(pair);
  return rc;
}

void refuse(int index, ImageState why, const std::string& what) {
  release_macro_image(index);
  macro_images[index].state = why;
  report(index, what);
}

// The interpreter's answer when a halt stopped it.
constexpr LONG halted_rc = -4;

// Posted unless the check after start-up is queued or going on; an image is
// released only once it has ended.
HEV checks_ended() {
  static const HEV sem = [] {
    HEV made = 0;
    DosCreateEventSem(nullptr, &made, 0, TRUE);
    return made;
  }();
  return sem;
}

// The interpreter keeps the parse tree of every macro it tokenizes until it
// ends: a fresh one after this much source keeps the start-up's peak memory
// near that of a single macro.
constexpr ULONG source_between_fresh_interpreters = 16 * 1024;

}  // namespace

// Nothing read here may end the program: a file too large to hold is refused.
void read_macro_image(int index) {
  release_macro_image(index);
  MacroImage& image = macro_images[index];
  try {
    if (const auto refused = read_source(index, image)) return refuse(index, ImageState::missing, *refused);
  } catch (const std::bad_alloc&) {
    return refuse(index, ImageState::missing, "cannot be read: not enough memory");
  }
  if (const auto refused = not_text({image.instore[0].strptr, image.instore[0].strlength}))
    return refuse(index, ImageState::broken, *refused);
  image.state = ImageState::unchecked;
}

void read_unread_macro_images() {
  for (int index = 0; index < macro_count; ++index)
    if (macro_images[index].state == ImageState::empty) read_macro_image(index);
}

void load_macro_image(int index) {
  read_macro_image(index);
  if (macro_images[index].state == ImageState::unchecked) make_ready_on_checker(index);
}

void release_macro_image(int index) {
  DosWaitEventSem(checks_ended(), SEM_INDEFINITE_WAIT);
  MacroImage& image = macro_images[index];
  ++image.source_changes;  // every new source is read after a release
  image.source.reset();
  release_tokenized(image.instore);
  image.instore[0] = {0, nullptr};
  image.state = ImageState::empty;
}

// A broken source stays in storage: the main thread may be reading its
// header for a tooltip, and the reload after an edit or the close frees it.
ImageState make_macro_ready(int index) {
  MacroImage& image = macro_images[index];
  const ImageState was = image.state;
  if (was != ImageState::unchecked && was != ImageState::sound) return was;
  const auto rc = static_cast<LONG>(tokenize_macro(macro_names[index], image.instore));
  if (rc == 0) {
    image.state = ImageState::ready;
    rexx::renew_thread_interpreter_if_alone();
  } else if (rc != halted_rc) {
    release_tokenized(image.instore);
    mark_broken(index, rc, was);
  }
  return image.state;
}

void image_check_queued() {
  ULONG posts = 0;
  DosResetEventSem(checks_ended(), &posts);
}

void check_unchecked_images() {
  ULONG since_fresh = 0;
  for (int index = 0; index < macro_count; ++index) {
    if (macro_images[index].state != ImageState::unchecked) continue;
    const LONG rc = tokenize_apart(index);
    if (rc == halted_rc) break;  // the run that waits goes first
    if (rc != 0) {
      mark_broken(index, rc, ImageState::unchecked);
    } else {
      ImageState expected = ImageState::unchecked;  // unless its first run made it meanwhile
      macro_images[index].state.compare_exchange_strong(expected, ImageState::sound);
    }
    since_fresh += macro_images[index].instore[0].strlength;
    if (since_fresh >= source_between_fresh_interpreters && rexx::renew_thread_interpreter_if_alone())
      since_fresh = 0;
  }
  if (since_fresh != 0) rexx::renew_thread_interpreter_if_alone();
  DosPostEventSem(checks_ended());
}

std::string macro_file_of(int index) { return macro_file(macro_names[index]); }

bool macro_ready(int index) {
  return index >= 0 && index < macro_count && macro_images[index].state == ImageState::ready;
}

}  // namespace macro
