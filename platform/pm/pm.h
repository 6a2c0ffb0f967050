// The window services the calculators call, by their own names: a window tree
// with ids, owners and parents, registered classes and window procedures,
// subclassing, a thread-safe posted-message queue, and the built-in classes
// WC_FRAME, WC_BUTTON and WC_ENTRYFIELD. Pixels are someone else's job: a
// backend (backend.h) shows the windows on a display or keeps them headless.
//
// Every window procedure runs on the thread that created the message queue.
// Other threads may only call WinPostMsg.
#pragma once

#include <cstdint>

#include "platform/os2/types.h"

namespace os2 {

using HWND = std::uintptr_t;  // a handle, never a pointer: a stale one is harmless
using HAB = std::uintptr_t;
using HMQ = std::uintptr_t;
using HMODULE = std::uintptr_t;
using HPOINTER = std::uintptr_t;
using MPARAM = void*;
using MRESULT = void*;
using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

inline constexpr HWND NULLHANDLE = 0;
inline constexpr HWND HWND_DESKTOP = 1;

struct POINTL {
  LONG x;
  LONG y;
};

struct QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
};

// Message parameters are machine words; these pack and unpack them.
inline MPARAM MPFROMLONG(ULONG l) { return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l)); }
inline MPARAM MPFROMSHORT(USHORT s) { return MPFROMLONG(s); }
inline MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) {
  return MPFROMLONG(static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16));
}
inline MPARAM MPFROMP(const void* p) { return const_cast<void*>(p); }
inline ULONG LONGFROMMP(MPARAM mp) { return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp)); }
inline USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(LONGFROMMP(mp) & 0xFFFF); }
inline USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>((LONGFROMMP(mp) >> 16) & 0xFFFF); }
inline MRESULT MRFROMLONG(ULONG l) { return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(l)); }
inline ULONG LONGFROMMR(MRESULT mr) { return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mr)); }

// Messages.
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_ACTIVATE = 0x000d;
inline constexpr ULONG WM_SETFOCUS = 0x000f;
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_TIMER = 0x0024;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_QUIT = 0x002a;
inline constexpr ULONG WM_CONTROL = 0x0030;
inline constexpr ULONG WM_INITDLG = 0x003b;
inline constexpr ULONG WM_ERASEBACKGROUND = 0x004f;
inline constexpr ULONG WM_MOUSEMOVE = 0x0070;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_BUTTON1UP = 0x0072;
inline constexpr ULONG WM_BUTTON2DOWN = 0x0074;
inline constexpr ULONG WM_BUTTON2UP = 0x0075;
inline constexpr ULONG WM_CHAR = 0x007a;
inline constexpr ULONG WM_SETICON = 0x0126;
inline constexpr ULONG WM_USER = 0x1000;

// WM_COMMAND sources (SHORT1FROMMP(mp2)).
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;  // a key of the frame's accelerator table
inline constexpr USHORT CMDSRC_OTHER = 0;
// WM_CONTROL notification codes of buttons (SHORT2FROMMP(mp1)).
inline constexpr USHORT BN_CLICKED = 1;
// WM_CHAR: mp1 low 16 bits the KC_* flags; mp2 the character (low) and the
// virtual key (high).
// With KC_CTRL or KC_ALT the character is the key's own, unshifted ('c').
inline constexpr USHORT KC_CHAR = 0x0001;
inline constexpr USHORT KC_VIRTUALKEY = 0x0002;
inline constexpr USHORT KC_SHIFT = 0x0008;
inline constexpr USHORT KC_CTRL = 0x0010;
inline constexpr USHORT KC_ALT = 0x0020;
inline constexpr USHORT KC_KEYUP = 0x0040;
inline constexpr USHORT VK_BACKSPACE = 0x0005;
inline constexpr USHORT VK_TAB = 0x0006;
inline constexpr USHORT VK_NEWLINE = 0x0008;
inline constexpr USHORT VK_ESC = 0x000f;
inline constexpr USHORT VK_SPACE = 0x0010;
inline constexpr USHORT VK_INSERT = 0x001a;
inline constexpr USHORT VK_DELETE = 0x001b;
inline constexpr USHORT VK_ENTER = 0x001e;  // the keypad's Enter
inline constexpr USHORT VK_F1 = 0x0020;     // VK_F1 + n - 1 is Fn, up to F12
inline constexpr USHORT VK_F10 = VK_F1 + 9;
inline constexpr USHORT VK_F12 = 0x002b;
// The keyboard's menu key (the one beside the right Ctrl), which the system
// knew only as F10: a code of its own here, so a keypad can tell the two apart.
inline constexpr USHORT VK_MENU = 0x0040;

// Window styles.
inline constexpr ULONG WS_VISIBLE = 0x80000000UL;
inline constexpr ULONG WS_DISABLED = 0x40000000UL;
inline constexpr ULONG WS_GROUP = 0x00010000UL;
inline constexpr ULONG WS_TABSTOP = 0x00020000UL;

// Button styles: the low bits select the kind, the rest are flags.
inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_CHECKBOX = 0x0001;
inline constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
inline constexpr ULONG BS_PRIMARYSTYLES = 0x000f;
inline constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;

// Entry field styles.
inline constexpr ULONG ES_LEFT = 0x0000;
inline constexpr ULONG ES_CENTER = 0x0001;
inline constexpr ULONG ES_RIGHT = 0x0002;
inline constexpr ULONG ES_AUTOSCROLL = 0x0004;
inline constexpr ULONG ES_MARGIN = 0x0008;
inline constexpr ULONG ES_READONLY = 0x0040;

// Frame creation flags (the frame item's control data).
inline constexpr ULONG FCF_TITLEBAR = 0x00000001UL;
inline constexpr ULONG FCF_SYSMENU = 0x00000002UL;
inline constexpr ULONG FCF_MENU = 0x00000004UL;
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008UL;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010UL;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020UL;
inline constexpr ULONG FCF_BORDER = 0x00000200UL;
inline constexpr ULONG FCF_TASKLIST = 0x00000800UL;

// Frame control ids.
inline constexpr USHORT FID_CLIENT = 0x8008;  // 32776

// Button messages: the check mark of a check box (mp1 of BM_SETCHECK: 1 or 0;
// BM_QUERYCHECK answers 1 or 0).
inline constexpr ULONG BM_CLICK = 0x0120;  // acts as a click of mouse button 1
inline constexpr ULONG BM_QUERYCHECK = 0x0124;
inline constexpr ULONG BM_SETCHECK = 0x0125;

// Window word indexes.
inline constexpr LONG QWS_ID = -1;

// Alarm styles.
inline constexpr ULONG WA_WARNING = 0;
inline constexpr ULONG WA_NOTE = 1;
inline constexpr ULONG WA_ERROR = 2;

// Presentation parameters and colour indexes.
inline constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
inline constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
inline constexpr ULONG PP_DISABLEDBACKGROUNDCOLORINDEX = 12;
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_BACKGROUND = 0;
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_RED = 2;
inline constexpr LONG CLR_PINK = 3;
inline constexpr LONG CLR_GREEN = 4;
inline constexpr LONG CLR_CYAN = 5;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_NEUTRAL = 7;
inline constexpr LONG CLR_DARKGRAY = 8;
inline constexpr LONG CLR_DARKBLUE = 9;
inline constexpr LONG CLR_DARKRED = 10;
inline constexpr LONG CLR_DARKPINK = 11;
inline constexpr LONG CLR_DARKGREEN = 12;
inline constexpr LONG CLR_DARKCYAN = 13;
inline constexpr LONG CLR_BROWN = 14;
inline constexpr LONG CLR_PALEGRAY = 15;

// Built-in class names. A class name is a text; these are the built-in ones.
inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";

// Anchor block and queue.
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG size);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Classes and windows.
BOOL WinRegisterClass(HAB hab, PCSZ name, PFNWP proc, ULONG style, ULONG window_words);
// One window, in pixels from the lower left corner of its parent. `ctldata` of
// a WC_FRAME points to its ULONG frame creation flags; `presparams` must be
// null (a dialog template carries them). `behind` is ignored: windows stack in
// creation order.
inline constexpr HWND HWND_TOP = 3;
HWND WinCreateWindow(HWND parent, PCSZ class_name, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND owner, HWND behind, ULONG id, PVOID ctldata, PVOID presparams);
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP dlgproc, HMODULE module, ULONG id, PVOID params);
HPOINTER WinLoadPointer(HWND desktop, HMODULE module, ULONG id);
BOOL WinDestroyWindow(HWND hwnd);
// Shows a window made without WS_VISIBLE (a frame once its children are
// built). Hiding is not supported: `show` FALSE answers FALSE.
BOOL WinShowWindow(HWND hwnd, BOOL show);
// Dialog units to pixels (to_window TRUE; FALSE is refused: nothing maps
// back), in the font the keypads are measured in; `dialog` is not looked at.
BOOL WinMapDlgPoints(HWND dialog, POINTL* points, ULONG count, BOOL to_window);
HWND WinWindowFromID(HWND parent, ULONG id);
BOOL WinIsWindow(HAB hab, HWND hwnd);
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
// Copies at most size-1 characters and a NUL; returns the length copied.
LONG WinQueryWindowText(HWND hwnd, LONG size, PCHAR buffer);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc);
BOOL WinSetFocus(HWND desktop, HWND hwnd);
HWND WinQueryFocus(HWND desktop);
BOOL WinAlarm(HWND desktop, ULONG style);

// Messages.
BOOL WinGetMsg(HAB hab, QMSG* msg, HWND filter, ULONG first, ULONG last);
// PM_REMOVE takes the message off the queue; without it the message stays.
inline constexpr ULONG PM_NOREMOVE = 0;
inline constexpr ULONG PM_REMOVE = 1;
BOOL WinPeekMsg(HAB hab, QMSG* msg, HWND filter, ULONG first, ULONG last, ULONG options);
MRESULT WinDispatchMsg(HAB hab, const QMSG* msg);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Accelerator tables: keys that the frame turns into commands. A WM_CHAR
// for a window of a frame that has a table (not for an entry field, which
// takes typed text) becomes the WM_COMMAND of the first entry that matches,
// with CMDSRC_ACCELERATOR as its source. An AF_CHAR entry matches the
// character whatever the Shift key; Ctrl and Alt must be as the entry says.
// An AF_VIRTUALKEY entry matches the key with exactly its Shift, Ctrl and Alt.
using HACCEL = std::uintptr_t;
inline constexpr USHORT AF_CHAR = 0x0001;
inline constexpr USHORT AF_VIRTUALKEY = 0x0002;
inline constexpr USHORT AF_SHIFT = 0x0008;
inline constexpr USHORT AF_CONTROL = 0x0010;
inline constexpr USHORT AF_ALT = 0x0020;
struct ACCEL {
  USHORT fs;   // AF_* flags
  USHORT key;  // the character, or the VK_* code
  USHORT cmd;  // the command id
};
// From the program's own module (0); 0 when it has no such table.
HACCEL WinLoadAccelTable(HAB hab, HMODULE module, ULONG id);
BOOL WinDestroyAccelTable(HACCEL haccel);
// The frame's table (0: none); a frame destroys its table with itself.
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND frame);
HACCEL WinQueryAccelTable(HAB hab, HWND frame);
// Turns `msg`, a WM_CHAR, into the WM_COMMAND for `hwnd` that `haccel` names.
BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, QMSG* msg);

// Timers: WM_TIMER (mp1: the timer id) reaches `hwnd` every `timeout` ms
// while nothing else is queued; one at a time, however late.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG id, ULONG timeout_ms);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG id);

}  // namespace os2
