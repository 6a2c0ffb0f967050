// Where frames stand on the screen, for a program that remembers its
// windows' places: the screen's size, a frame's place as the window manager
// has it now, and a move. Places are the frame's interior in screen pixels,
// from the top left (as the user and X see them); the window manager's
// title bar and border lie outside. A backend without a screen (headless)
// has no size and no places: nothing is remembered there.
//
// Main thread only, like every window call.
#pragma once

#include <optional>

#include "platform/pm/pm.h"

namespace pm {

struct ScreenSize {
  int width, height;
};

struct FramePlace {
  int left, top, width, height;
};

std::optional<ScreenSize> screen_size();
// The frame's interior where it is now (the user may have moved it).
std::optional<FramePlace> frame_place(os2::HWND frame);
// Before the frame is shown, where it is to appear; after, a move.
bool move_frame(os2::HWND frame, int left, int top);

}  // namespace pm
