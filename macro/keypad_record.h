// What belongs to one calculator window rather than to the process: made at
// the window's WM_INITDLG and dropped at its WM_DESTROY (calculator.cpp), so
// a keypad made later starts afresh. Main thread only.
//
// Not here, and process-wide on purpose: what a worker thread may still touch
// after the window is gone (the runner's request and thread in runner.cpp,
// the checker, the edit thread's frame and result in edit.cpp, the registers
// and the macro images), and the calculator record (state.h).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

#include "macro/macro_table.h"
#include "macro/state.h"
#include "macro/typeahead.h"
#include "platform/pm/pm.h"

namespace macro {

struct KeypadRecord {
  os2::HWND calculator = 0;

  // Halting (halt.cpp).
  bool halt_asked = false;    // a halt was asked for the run in progress
  bool halt_noticed = false;  // the user was told it cannot be halted

  // The P key's number check in progress and the precision it checks
  // (dispatch.cpp).
  bool precision_check_pending = false;
  char checked_precision[precision_size]{};

  // Keys typed while a run is pending (typeahead.cpp), a ring.
  std::array<os2::USHORT, typeahead_size> held{};
  int held_first = 0;
  int held_count = 0;

  // The macro files other than the number check's have been read: once the
  // keypad was on show, or at a key that came first (calculator.cpp).
  bool macros_read = false;

  // The macro keys' tooltips as last set, and their labels: the header's
  // Label line as last read and the keypad's own label, which a key shows
  // when its macro names none (key_tooltips.cpp).
  std::array<std::string, macro_count> tooltips;
  std::array<std::string, macro_count> header_labels;
  std::array<std::string, macro_count> own_labels;
  // What each macro's tooltip and label were last worked out from: its
  // source's change count and whether the image was missing or broken.
  struct TooltipSource {
    unsigned source_changes = 0;
    int kind = -1;  // -1: never worked out
  };
  std::array<TooltipSource, macro_count> tooltip_sources;

  // The editable keys' own window procedures, put back at WM_DESTROY, and
  // the images whose edit has ended and that wait for their reload (edit.cpp).
  // As many as the layout has editable keys: a layout is data and may grow.
  struct Subclassed {
    os2::USHORT id;
    os2::PFNWP previous;
  };
  std::vector<Subclassed> subclassed;
  std::bitset<macro_count> reload_pending;
};

// The open keypad's record; nullptr while no calculator window is open.
KeypadRecord* keypad_record();
void make_keypad_record(os2::HWND calculator);
// Drops the record when it is `calculator`'s.
void drop_keypad_record(os2::HWND calculator);

}  // namespace macro
