// What a program built on the macro core supplies: its key layout, the exit
// list its runs pass, the two points around each run where it is told, and
// its trace switch. tovalin4 supplies a layout only (tovalin4.cpp).
#pragma once

#include <string_view>

#include "macro/layout.h"
#include "platform/pm/pm.h"
#include "platform/rexx/rexx.h"

namespace macro {

struct RunnerHooks {
  void (*run_starting)() = nullptr;  // on the runner, after the wake-up, before the request is read
  void (*run_ended)() = nullptr;     // on the runner, as soon as RexxStart has returned
};

struct Variant {
  std::string_view name;  // starts each line on standard error
  const KeyLayout* layout;
  os2::PRXSYSEXIT exits = nullptr;  // the runner's exit list
  RunnerHooks hooks;
  void (*toggle_trace)(os2::HWND calculator) = nullptr;  // WM_CONTROL of layout->trace_switch
  // Where the program's own lines go besides standard error (shell/tell.h);
  // nullptr: standard error only.
  void (*say)(const char* line) = nullptr;
  // The number check's exit list (its SAY, PULL and errors); nullptr: none,
  // they use standard output, input and error.
  os2::PRXSYSEXIT check_exits = nullptr;
  // tovalin6: opens the console again when it was closed (main thread).
  void (*open_console)() = nullptr;
};

// Chooses the program; call before the keypad is built (tovalin4 is the default).
void use_variant(const Variant& variant);
const Variant& variant();

}  // namespace macro
