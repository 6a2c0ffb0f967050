// The REXX interpreter interface the calculators call, by its SAA names, in
// namespace os2. rexx_*.cpp carries each call over to Regina and adds what the
// calculators rely on and Regina lacks: registrations that reach runs on every
// thread, sources without a clause that never reach the interpreter, result
// areas with room for the NUL the interpreter stores, unknown function names
// that never start a shell command, signal handlers that cannot end the
// program, and RexxSetTrace / RexxResetTrace. The rest of the program never
// includes the interpreter's own header.
#pragma once

#include "platform/os2/types.h"

namespace os2 {

struct RXSTRING {
  ULONG strlength;
  PCHAR strptr;
};
using PRXSTRING = RXSTRING*;

inline constexpr bool RXNULLSTRING(const RXSTRING& s) { return s.strptr == nullptr; }
inline constexpr bool RXVALIDSTRING(const RXSTRING& s) { return s.strptr != nullptr && s.strlength != 0; }

struct RXSYSEXIT {
  PCSZ sysexit_name;
  LONG sysexit_code;
};
using PRXSYSEXIT = RXSYSEXIT*;

struct SHVBLOCK {
  SHVBLOCK* shvnext;
  RXSTRING shvname;
  RXSTRING shvvalue;
  ULONG shvnamelen;
  ULONG shvvaluelen;
  UCHAR shvcode;
  UCHAR shvret;
};
using PSHVBLOCK = SHVBLOCK*;
using PEXIT = UCHAR*;

using RexxFunctionHandler = APIRET(PCSZ name, ULONG argc, PRXSTRING argv, PCSZ queue, PRXSTRING result);
using RexxSubcomHandler = APIRET(PRXSTRING command, USHORT* flags, PRXSTRING result);
using RexxExitHandler = LONG(LONG function, LONG subfunction, PEXIT parameters);

// Call types.
inline constexpr LONG RXCOMMAND = 0;
inline constexpr LONG RXSUBROUTINE = 1;
inline constexpr LONG RXFUNCTION = 2;

// Exits.
inline constexpr LONG RXENDLST = 0;
inline constexpr LONG RXFNC = 2;
inline constexpr LONG RXCMD = 3;
inline constexpr LONG RXSIO = 5;
inline constexpr LONG RXSIOSAY = 1;
inline constexpr LONG RXSIOTRC = 2;
inline constexpr LONG RXSIOTRD = 3;
inline constexpr LONG RXSIODTR = 4;
inline constexpr LONG RXINI = 9;
inline constexpr LONG RXINIEXT = 1;
inline constexpr LONG RXTER = 10;
inline constexpr LONG RXEXIT_HANDLED = 0;
inline constexpr LONG RXEXIT_NOT_HANDLED = 1;
inline constexpr LONG RXEXIT_RAISE_ERROR = -1;

// Subcommand completion flags.
inline constexpr USHORT RXSUBCOM_OK = 0;
inline constexpr USHORT RXSUBCOM_ERROR = 1;
inline constexpr USHORT RXSUBCOM_FAILURE = 2;

// Variable pool.
inline constexpr UCHAR RXSHV_SET = 0x00;
inline constexpr UCHAR RXSHV_FETCH = 0x01;
inline constexpr UCHAR RXSHV_SYSET = 0x03;
inline constexpr UCHAR RXSHV_SYFET = 0x04;
inline constexpr UCHAR RXSHV_OK = 0x00;
inline constexpr UCHAR RXSHV_NEWV = 0x01;
inline constexpr UCHAR RXSHV_BADN = 0x08;
inline constexpr UCHAR RXSHV_NOAVL = 0x90;

// RexxStart's return values are negative interpreter error numbers when a
// run fails; RexxStart itself answers one of these for bad calls.
inline constexpr APIRET RXAPI_OK = 0;

APIRET RexxStart(LONG argc, PRXSTRING argv, PCSZ program_name, PRXSTRING instore, PCSZ environment,
                 LONG call_type, PRXSYSEXIT exits, SHORT* return_code, PRXSTRING result);

APIRET RexxRegisterSubcomExe(PCSZ name, RexxSubcomHandler* handler, UCHAR* user_area);
APIRET RexxDeregisterSubcom(PCSZ name, PCSZ module);
APIRET RexxRegisterFunctionExe(PCSZ name, RexxFunctionHandler* handler);
APIRET RexxDeregisterFunction(PCSZ name);
APIRET RexxRegisterExitExe(PCSZ name, RexxExitHandler* handler, UCHAR* user_area);
APIRET RexxDeregisterExit(PCSZ name, PCSZ module);
APIRET RexxVariablePool(PSHVBLOCK request);

// Tracing of the macros that thread `tid` runs: on (interactive, TRACE ?R)
// from its next run, and at once for a run in progress; off likewise.
APIRET RexxSetTrace(ULONG pid, ULONG tid);
APIRET RexxResetTrace(ULONG pid, ULONG tid);

PVOID RexxAllocateMemory(ULONG size);
APIRET RexxFreeMemory(PVOID storage);

}  // namespace os2
