// What the macros call back into while they run: the subcommand environment
// "Calculator" (SET, GET, DISPLAY) and the external functions
// "CalcPrecision" and "CalcForm". The handlers run on the thread that called
// the interpreter, and never fail towards it.
#pragma once

#include <string_view>

#include "platform/rexx/rexx.h"

namespace macro {

os2::APIRET calculator_command(os2::PRXSTRING command, os2::USHORT* flags, os2::PRXSTRING result);
os2::APIRET calc_precision(os2::PCSZ name, os2::ULONG argc, os2::PRXSTRING argv, os2::PCSZ queue,
                           os2::PRXSTRING result);
os2::APIRET calc_form(os2::PCSZ name, os2::ULONG argc, os2::PRXSTRING argv, os2::PCSZ queue,
                      os2::PRXSTRING result);

// Sets the variable `name` of the macro running on this thread, resolving the
// name as the macro's own text would; the variable pool's return code.
os2::APIRET set_rexx_variable(std::string_view name, std::string_view value);

// Copies `text` into an interpreter result, in its own buffer when it fits
// with a NUL, else in interpreter storage.
void set_result(os2::RXSTRING& result, std::string_view text);

void register_environment();
void deregister_environment();

}  // namespace macro
