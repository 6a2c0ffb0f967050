// WC_TEXTVIEW: a read-only view of lines of text, for output that grows, such
// as a console's. The core keeps the lines, at most a limit of them (the
// oldest go first); the backend shows them with the last line in view and
// lets the user select and copy them natively. The program only appends.
//
// Main thread only, like every window call.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/pm/pm.h"

namespace os2 {

inline constexpr PCSZ WC_TEXTVIEW = "#TextView";

// WinSendMsg to a text view.
// TVM_APPENDLINE: mp1 a NUL-terminated line (no line end in it). TRUE when added.
inline constexpr ULONG TVM_APPENDLINE = 0x01d0;
// TVM_SETLIMIT: mp1 the most lines kept (at least 1); older lines go at once.
inline constexpr ULONG TVM_SETLIMIT = 0x01d1;
// TVM_QUERYLINECOUNT: how many lines it holds.
inline constexpr ULONG TVM_QUERYLINECOUNT = 0x01d2;
// TVM_CLEAR: every line goes.
inline constexpr ULONG TVM_CLEAR = 0x01d3;
// The owner learns that the user chose a line (a double click on it, or
// Enter on the line with the cursor) by WM_CONTROL: mp1 the view's id and
// TVN_CHOSEN, mp2 the line's index, the oldest line held being 0.
inline constexpr USHORT TVN_CHOSEN = 1;

}  // namespace os2

namespace pm {

inline constexpr std::size_t default_text_view_limit = 2000;

// The lines a text view holds, oldest first; empty for any other window.
std::vector<std::string> text_view_lines(os2::HWND hwnd);

// From a backend, on the main thread: the user chose line `index` of the
// view (the oldest held being 0); its owner gets the WM_CONTROL above.
void input_line_chosen(os2::HWND view, std::size_t index);

}  // namespace pm
