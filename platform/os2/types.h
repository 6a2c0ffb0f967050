// The basic types that the window services, the control program services and
// the REXX interface share. They live in namespace os2 so that the calculator
// code can use the system's own names without clashing with the interpreter's
// header, which only platform/rexx includes.
#pragma once

#include <cstdint>

namespace os2 {

using BYTE = unsigned char;
using CHAR = char;
using PCHAR = char*;
using UCHAR = unsigned char;
using SHORT = short;
using USHORT = unsigned short;
using LONG = long;
using ULONG = unsigned long;  // 64-bit here, as in the interpreter's header
using BOOL = unsigned long;
using APIRET = unsigned long;
using PSZ = char*;
using PCSZ = const char*;
using PVOID = void*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr APIRET NO_ERROR = 0;

}  // namespace os2
