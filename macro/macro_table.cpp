// The macro table and the macro images. A file that cannot be read, or that
// the interpreter refuses, gets an image that never reaches the interpreter:
// its key answers as a failed run, and the user learns why at start-up.
#include "macro/macro_table.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "macro/tell.h"
#include "macro/variant.h"
#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"

namespace macro {

using namespace os2;

const std::array<const char*, macro_count> macro_names = {
    "MULTIPLY.CAL", "MINUS.CAL",    "PLUS.CAL",     "DIVIDE.CAL",   "INTEGER.CAL",  "REMAIND.CAL",
    "POWER.CAL",    "PROGRAM1.CAL", "PROGRAM2.CAL", "PROGRAM3.CAL", "PROGRAM4.CAL", "MEMPLUS.CAL",
    "MEMMINUS.CAL", "MEMSTORE.CAL", "MEMRECAL.CAL", "MEMCLEAR.CAL", "DATATYPE.CAL"};

std::array<MacroImage, macro_count>& macro_images = dos::immortal<std::array<MacroImage, macro_count>>();

namespace {

void report(int index, const std::string& what) {
  tell(std::string("macro file ") + macro_names[index] + " " + what);
}

// The file's bytes, unchanged; false when it cannot be opened, measured or read.
bool read_source(int index, MacroImage& image) {
  HFILE file = 0;
  ULONG action = 0;
  if (DosOpen(macro_names[index], &file, &action, 0, FILE_NORMAL,
              OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
              OPEN_FLAGS_WRITE_THROUGH | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_SHARE_DENYREADWRITE |
                  OPEN_ACCESS_READONLY,
              nullptr) != NO_ERROR)
    return false;
  FILESTATUS3 info{};
  bool ok = DosQueryFileInfo(file, FIL_STANDARD, &info, sizeof info) == NO_ERROR;
  if (ok) {
    // Never a null pointer, even for an empty file: the interpreter would
    // then read the file by name instead of taking the image.
    image.source = std::make_unique_for_overwrite<char[]>(std::max<ULONG>(info.cbFile, 1));
    ULONG actual = 0;
    ok = info.cbFile == 0 ||
         (DosRead(file, image.source.get(), info.cbFile, &actual) == NO_ERROR && actual == info.cbFile);
    image.instore[0] = {ok ? info.cbFile : 0, image.source.get()};
  }
  DosClose(file);
  return ok;
}

// The interpreter tokenizes a program given the single argument "//T" as a
// command without running it.
void tokenize(int index, MacroImage& image) {
  char option[] = "//T";
  RXSTRING argument{3, option};
  SHORT return_code = 0;
  const auto rc = static_cast<LONG>(RexxStart(1, &argument, macro_names[index], image.instore,
                                              "Calculator", RXCOMMAND, nullptr, &return_code, nullptr));
  if (rc == 0) {
    image.state = ImageState::ready;
    return;
  }
  release_macro_image(index);
  image.state = ImageState::broken;
  report(index, "has a REXX error (" + std::to_string(rc < 0 ? -rc : rc) + "); its key will not run it");
}

}  // namespace

void load_macro_image(int index) {
  release_macro_image(index);
  MacroImage& image = macro_images[index];
  if (!read_source(index, image)) {
    release_macro_image(index);
    image.state = ImageState::missing;
    report(index, "is missing or cannot be read; its key will not run it");
    return;
  }
  tokenize(index, image);
}

void release_macro_image(int index) {
  MacroImage& image = macro_images[index];
  image.source.reset();
  if (image.instore[1].strptr != nullptr) DosFreeMem(image.instore[1].strptr);
  image.instore[0] = {0, nullptr};
  image.instore[1] = {0, nullptr};
  image.state = ImageState::empty;
}

bool macro_ready(int index) {
  return index >= 0 && index < macro_count && macro_images[index].state == ImageState::ready;
}

}  // namespace macro
