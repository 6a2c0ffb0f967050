// The keypad's fonts without fontconfig's start-up: fontconfig reads some
// fifty configuration files and the caches of every font folder before it
// resolves a single name, half of a start's files and a third of its CPU.
// The faces the desktop's configuration chose for the backend's font names
// are kept, with how it said to render them, in the user's cache folder, and
// a later start hands fontconfig only those faces and those settings. A
// change of the font configuration, the fonts installed, the locale or the X
// resources makes the program resolve them afresh.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace pm::fltk {

// Before FLTK opens its first font. False when nothing was kept that still
// holds (fontconfig then starts as usual).
bool use_kept_fonts(Display* display);
// After the first frame on a start that found nothing kept: resolves the
// backend's font names as FLTK did and keeps them for the next start.
void keep_fonts(Display* display);

// Where the faces are kept: $XDG_CACHE_HOME/tovalin/fonts, else
// ~/.cache/tovalin/fonts; empty when neither is known.
std::string kept_fonts_path();

}  // namespace pm::fltk
