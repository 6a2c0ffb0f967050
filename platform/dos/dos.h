// The control program services the calculators call, by their own names:
// threads, event semaphores, the critical section, files, program start, the
// process information block, interpreter storage and sleeping. Carried over to
// POSIX threads and calls; no shell ever sees a name handed to DosExecPgm.
#pragma once

#include <functional>

#include "platform/os2/types.h"

namespace os2 {

using TID = ULONG;
using PID = ULONG;
using HEV = ULONG;
using HFILE = ULONG;
using PFNTHREAD = void (*)(ULONG param);

// Errors (any non-zero value is a failure; these are the ones we return).
inline constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
inline constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
inline constexpr APIRET ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;
inline constexpr APIRET ERROR_INVALID_HANDLE = 6;
inline constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr APIRET ERROR_BAD_FORMAT = 11;
inline constexpr APIRET ERROR_READ_FAULT = 30;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_OPEN_FAILED = 110;
inline constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
inline constexpr APIRET ERROR_INVALID_NAME = 123;
inline constexpr APIRET ERROR_INVALID_LEVEL = 124;
inline constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr APIRET ERROR_TOO_MANY_POSTS = 298;
inline constexpr APIRET ERROR_ALREADY_POSTED = 299;
inline constexpr APIRET ERROR_ALREADY_RESET = 300;
inline constexpr APIRET ERROR_SEM_BUSY = 301;
inline constexpr APIRET ERROR_INVALID_THREADID = 309;
inline constexpr APIRET ERROR_CRITSEC_UNDERFLOW = 311;
inline constexpr APIRET ERROR_TIMEOUT = 640;

// Threads. Every thread gets at least 8 MiB of stack (as much as the main
// thread), whatever is asked: the interpreter recurses on it.
inline constexpr ULONG CREATE_READY = 0;  // the only flag: threads start at once
APIRET DosCreateThread(TID* tid, PFNTHREAD proc, ULONG param, ULONG flags, ULONG stack_size);
// Stops the thread for good: it touches nothing of the program again. Returns
// once the thread stands at a safe point: parked at a call into these
// services, or blocked inside one (a wait, a sleep, a child program), from
// which it parks instead of returning. A thread busy in the program's own code
// is waited for until its next call into a service. A suspended thread counts
// as quiet (dos::threads_quiet) and never ends.
APIRET DosSuspendThread(TID tid);
inline constexpr ULONG EXIT_THREAD = 0;
inline constexpr ULONG EXIT_PROCESS = 1;
// EXIT_THREAD on a thread made by DosCreateThread ends it, destroying the C++
// objects on its stack on the way (by an exception caught at the thread's
// base: a catch (...) on the way must rethrow). Otherwise the process ends.
[[noreturn]] void DosExit(ULONG action, ULONG result);
// The critical section keeps one promise here: what a thread posts inside it
// is queued only once that thread has ended (or has left the section). Other
// threads are not stopped meanwhile. See dos::in_critical_section.
APIRET DosEnterCritSec();
APIRET DosExitCritSec();
APIRET DosSleep(ULONG milliseconds);  // 0 yields

// Event semaphores, private to the process (no names). A post adds to the
// post count (ERROR_ALREADY_POSTED when it was not 0) and wakes every waiter;
// a wait returns while the count is not 0; a reset gives the count back and
// sets it to 0 (ERROR_ALREADY_RESET when it was 0). Closing a semaphore that
// a thread waits on is refused (ERROR_SEM_BUSY).
inline constexpr ULONG SEM_INDEFINITE_WAIT = static_cast<ULONG>(-1);
inline constexpr ULONG SEM_IMMEDIATE_RETURN = 0;
APIRET DosCreateEventSem(PCSZ name, HEV* hev, ULONG attributes, BOOL posted);
APIRET DosCloseEventSem(HEV hev);
APIRET DosPostEventSem(HEV hev);
APIRET DosWaitEventSem(HEV hev, ULONG timeout_ms);
APIRET DosResetEventSem(HEV hev, ULONG* post_count);

// Files. Only regular files open: a directory, a device or a pipe gives
// ERROR_ACCESS_DENIED. Share modes have no POSIX counterpart and are not
// enforced. DosRead reads until the length is in or the file ends.
inline constexpr ULONG FILE_NORMAL = 0x0000;
inline constexpr ULONG FILE_READONLY = 0x0001;
// What DosOpen did, in its `action` result.
inline constexpr ULONG FILE_EXISTED = 1;
inline constexpr ULONG FILE_CREATED = 2;
inline constexpr ULONG FILE_TRUNCATED = 3;
inline constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
inline constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
inline constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
inline constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
inline constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;
inline constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
inline constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
inline constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
inline constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
inline constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
inline constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
inline constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
inline constexpr ULONG OPEN_FLAGS_FAIL_ON_ERROR = 0x2000;
inline constexpr ULONG OPEN_FLAGS_WRITE_THROUGH = 0x4000;
inline constexpr ULONG FIL_STANDARD = 1;

struct FDATE {
  USHORT packed;
};
struct FTIME {
  USHORT packed;
};
struct FILESTATUS3 {
  FDATE fdateCreation;
  FTIME ftimeCreation;
  FDATE fdateLastAccess;
  FTIME ftimeLastAccess;
  FDATE fdateLastWrite;
  FTIME ftimeLastWrite;
  ULONG cbFile;  // end of data (our ULONG makes the record wider than 24 bytes)
  ULONG cbFileAlloc;
  ULONG attrFile;
};

APIRET DosOpen(PCSZ name, HFILE* file, ULONG* action, ULONG size, ULONG attributes, ULONG open_flags,
               ULONG open_mode, PVOID eas);
// `info_size` may be the system's 24 bytes: the part of the record that fits
// is filled, and it holds cbFile; less than that is ERROR_BUFFER_OVERFLOW.
APIRET DosQueryFileInfo(HFILE file, ULONG level, PVOID info, ULONG info_size);
APIRET DosRead(HFILE file, PVOID buffer, ULONG length, ULONG* actual);
APIRET DosClose(HFILE file);

// Program start. `arguments` is the block "name\0argument\0...\0\0"; the
// program sees the name first and then each string after it as one argument,
// so the classic "name\0argument string\0\0" passes the string whole. The
// program is found along PATH unless its name holds a slash. Only EXEC_SYNC:
// the call returns when the program has ended. It reports nothing itself:
// `results` says how it ended, or (codeTerminate 2) the errno that kept it
// from starting.
inline constexpr ULONG EXEC_SYNC = 0;
struct RESULTCODES {
  ULONG codeTerminate;  // 0: ended normally; 1: killed by a signal; 2: could not start
  ULONG codeResult;     // exit status, or the signal number, or the errno of the start
};
APIRET DosExecPgm(PCHAR failure_name, LONG failure_size, ULONG flags, PCSZ arguments, PCSZ environment,
                  RESULTCODES* results, PCSZ program);

// Process and thread information.
struct PIB {
  PID pib_ulpid;
  PID pib_ulppid;
};
struct TIB {
  TID tib_ordinal;
};
APIRET DosGetInfoBlocks(TIB** tib, PIB** pib);

// Storage the interpreter allocated (a tokenized image, a long result).
// Defined in platform/rexx, whose storage it is.
APIRET DosFreeMem(PVOID storage);

}  // namespace os2

namespace dos {
// True when every thread made by DosCreateThread has ended, is parked by
// DosSuspendThread, or waits in DosWaitEventSem on a semaphore that is not
// posted. A thread posts its messages before it waits, so a caller that sees
// true and then finds the message queue empty knows that nothing is in flight.
bool threads_quiet();
// Blocks the caller until threads_quiet() may have changed, or `ms` passed.
void wait_for_thread_change(unsigned ms);
// True on a thread between DosEnterCritSec and its end. What such a thread
// posts must reach the queue only once the thread has ended, so WinPostMsg
// hands the post to run_after_thread_ends instead of queueing it at once.
bool in_critical_section();
// Elsewhere the action runs at once. DosExitCritSec runs what waited.
void run_after_thread_ends(std::function<void()> action);
void run_after_thread_ends(void (*action)(void* data), void* data);
// Parks the calling thread for good if DosSuspendThread was called for it;
// every service entry point calls this, so a suspended thread stops at its
// next call into the platform.
void park_if_suspended();
}  // namespace dos
