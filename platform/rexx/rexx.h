// The REXX interpreter interface the calculators call, by its SAA names, in
// namespace os2. platform/rexx carries each call over to Regina (regina.cpp is
// the only file that includes its header) and adds what the calculators rely
// on and Regina lacks: registrations that reach runs on every thread
// (registrations.h), sources without a clause that never reach the
// interpreter (source_check.h), programs named by file found in the current
// directory, result areas with room for the NUL the interpreter stores
// (result_area.h), unknown function names that never start a shell command
// and signal handlers that cannot end the program (thread_setup.h),
// RexxSetTrace / RexxResetTrace (trace.cpp) and RexxSetHalt for another
// thread's macro (halt.h).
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

// Runs a macro: from `instore` (source, and the tokenized image that the
// first run fills in; free it with RexxFreeMemory or DosFreeMem), or, with no
// `instore`, from the file `program_name`, looked up from the current
// directory. A source without a single clause runs as a macro that returns no
// value: 0, *return_code 0, result pointer NULL.
//
// Result: the interpreter always stores a NUL after a result it puts in the
// caller's buffer, so it does so only when the result's length + 1 fits the
// length offered. A caller wanting N characters in place offers N + 1 (its
// whole buffer); a longer result comes in interpreter storage, the pointer
// replaced. No value, and every failure, leave the pointer NULL. The length is
// the buffer's size on the way in and the result's on the way out: set it
// before every call. rexx::ResultArea (result_area.h) does all of this.
//
// The program's own handlers for SIGHUP, SIGINT and SIGTERM stay in force on
// every thread (the interpreter's are taken back as it starts on a thread), so
// these signals do not halt a macro; they do what the program says.
// RexxSetHalt halts one.
//
// Handlers called during a run may call RexxStart again on the same thread;
// such a nested run should use a tokenized image, since a parse error in it
// never returns to the handler (the interpreter jumps out past it).
APIRET RexxStart(LONG argc, PRXSTRING argv, PCSZ program_name, PRXSTRING instore, PCSZ environment,
                 LONG call_type, PRXSYSEXIT exits, SHORT* return_code, PRXSTRING result);

// Makes the tokenized image of an in-storage macro without running it (the
// interpreter's "//T" call), so that a parse error shows when the macro is
// loaded rather than at its first run; the interpreter reports it on standard
// error. 0 when the image is there (or the source has no clause, and so no
// image), else the negative error number of RexxStart.
APIRET tokenize_macro(PCSZ name, PRXSTRING instore);
// Frees the tokenized half of an in-storage pair (instore[1]) and leaves it
// empty; the source half stays the caller's.
void release_tokenized(PRXSTRING instore);

// Registrations reach runs on every thread, whichever thread made them. A
// name registered twice keeps its first handler (the second call answers an
// error); names compare without regard to case.
APIRET RexxRegisterSubcomExe(PCSZ name, RexxSubcomHandler* handler, UCHAR* user_area);
APIRET RexxDeregisterSubcom(PCSZ name, PCSZ module);
APIRET RexxRegisterFunctionExe(PCSZ name, RexxFunctionHandler* handler);
APIRET RexxDeregisterFunction(PCSZ name);
APIRET RexxRegisterExitExe(PCSZ name, RexxExitHandler* handler, UCHAR* user_area);
APIRET RexxDeregisterExit(PCSZ name, PCSZ module);
// Acts on the macro running on the calling thread; RXSHV_NOAVL when none runs.
APIRET RexxVariablePool(PSHVBLOCK request);

// Tracing of the macros that thread `tid` of this process runs (trace.h). On:
// each later run of that thread that names an RXSIO exit starts in
// interactive trace (TRACE ?R), until tracing is switched off; a run already
// under way is not traced after the fact. Off: a traced run in progress has
// its next (or waiting) pause answered "trace off". 1 for another process.
APIRET RexxSetTrace(ULONG pid, ULONG tid);
APIRET RexxResetTrace(ULONG pid, ULONG tid);

// Halts the macro that thread `tid` of this process is running at its next
// clause: the run ends as a failed one (HALT, RexxStart answers -4). A
// clause that never ends is never halted. RXARI_NOT_FOUND for another
// process, or when that thread runs no macro now: a halt never waits for a
// later run. A SIGINT from outside still does what the program says.
inline constexpr APIRET RXARI_OK = 0;
inline constexpr APIRET RXARI_NOT_FOUND = 1;
APIRET RexxSetHalt(ULONG pid, ULONG tid);

PVOID RexxAllocateMemory(ULONG size);
APIRET RexxFreeMemory(PVOID storage);

}  // namespace os2
