// Our layouts are the interpreter's, so its records are passed as they are;
// the asserts below keep it so. Our header comes first: the interpreter's
// defines names (RXCOMMAND, APIRET, ...) as macros.
#include "platform/rexx/regina.h"

// Our constants, taken before the interpreter's macros hide their names.
namespace ours {
// All are widened to long so that LONG, USHORT and UCHAR values fit one table. A constant is
// checked only when it also has a row in kConstants.
constexpr long kCommand = os2::RXCOMMAND, kSubroutine = os2::RXSUBROUTINE, kFunction = os2::RXFUNCTION;
constexpr long kFnc = os2::RXFNC, kCmd = os2::RXCMD, kSio = os2::RXSIO, kIni = os2::RXINI, kTer = os2::RXTER;
constexpr long kEndList = os2::RXENDLST, kSioSay = os2::RXSIOSAY, kSioTrc = os2::RXSIOTRC;
constexpr long kSioTrd = os2::RXSIOTRD, kSioDtr = os2::RXSIODTR, kIniExt = os2::RXINIEXT;
constexpr long kHandled = os2::RXEXIT_HANDLED, kNotHandled = os2::RXEXIT_NOT_HANDLED;
constexpr long kRaiseError = os2::RXEXIT_RAISE_ERROR;
constexpr long kSubcomOk = os2::RXSUBCOM_OK, kSubcomError = os2::RXSUBCOM_ERROR;
constexpr long kSubcomFailure = os2::RXSUBCOM_FAILURE;
constexpr long kShvSet = os2::RXSHV_SET, kShvFetch = os2::RXSHV_FETCH, kShvSyset = os2::RXSHV_SYSET;
constexpr long kShvSyfet = os2::RXSHV_SYFET, kShvOk = os2::RXSHV_OK, kShvNewv = os2::RXSHV_NEWV;
constexpr long kShvBadn = os2::RXSHV_BADN, kShvNoavl = os2::RXSHV_NOAVL;
}  // namespace ours

#define INCL_REXXSAA
#include <rexxsaa.h>

#include <cstddef>
#include <type_traits>

namespace {

// Compares a field's position and width, not its type; a failure names the field, as in
// "RXSTRING.strptr".
#define SAME_FIELD(ours, theirs, field)                                                     \
  static_assert(offsetof(os2::ours, field) == offsetof(::theirs, field), #ours "." #field); \
  static_assert(sizeof(os2::ours::field) == sizeof(::theirs::field), #ours "." #field)

// argv and exits are arrays, so the whole size counts too: an extra member at the end would pass
// the field checks yet shift each element after the first.
static_assert(sizeof(os2::RXSTRING) == sizeof(::RXSTRING));
SAME_FIELD(RXSTRING, RXSTRING, strlength);
SAME_FIELD(RXSTRING, RXSTRING, strptr);
static_assert(sizeof(os2::RXSYSEXIT) == sizeof(::RXSYSEXIT));
SAME_FIELD(RXSYSEXIT, RXSYSEXIT, sysexit_name);
SAME_FIELD(RXSYSEXIT, RXSYSEXIT, sysexit_code);
static_assert(sizeof(os2::SHVBLOCK) == sizeof(::SHVBLOCK));
SAME_FIELD(SHVBLOCK, SHVBLOCK, shvnext);
SAME_FIELD(SHVBLOCK, SHVBLOCK, shvname);
SAME_FIELD(SHVBLOCK, SHVBLOCK, shvvalue);
SAME_FIELD(SHVBLOCK, SHVBLOCK, shvnamelen);
SAME_FIELD(SHVBLOCK, SHVBLOCK, shvvaluelen);
SAME_FIELD(SHVBLOCK, SHVBLOCK, shvcode);
SAME_FIELD(SHVBLOCK, SHVBLOCK, shvret);
#undef SAME_FIELD
// return_code is passed without a cast, so SHORT must be the very same type on both sides, not
// just as wide.
static_assert(std::is_same_v<os2::ULONG, ::ULONG> && std::is_same_v<os2::LONG, ::LONG> &&
              std::is_same_v<os2::SHORT, ::SHORT> && std::is_same_v<os2::USHORT, ::USHORT>);

struct Constant {
  long ours;
  long theirs;
};
// clang-format off
constexpr Constant kConstants[] = {
    {ours::kCommand, RXCOMMAND}, {ours::kSubroutine, RXSUBROUTINE}, {ours::kFunction, RXFUNCTION},
    {ours::kFnc, RXFNC}, {ours::kCmd, RXCMD}, {ours::kSio, RXSIO}, {ours::kIni, RXINI}, {ours::kTer, RXTER},
    {ours::kEndList, RXENDLST}, {ours::kSioSay, RXSIOSAY}, {ours::kSioTrc, RXSIOTRC}, {ours::kSioTrd, RXSIOTRD},
    {ours::kSioDtr, RXSIODTR}, {ours::kIniExt, RXINIEXT}, {ours::kHandled, RXEXIT_HANDLED},
    {ours::kNotHandled, RXEXIT_NOT_HANDLED}, {ours::kRaiseError, RXEXIT_RAISE_ERROR},
    {ours::kSubcomOk, RXSUBCOM_OK}, {ours::kSubcomError, RXSUBCOM_ERROR}, {ours::kSubcomFailure, RXSUBCOM_FAILURE},
    {ours::kShvSet, RXSHV_SET}, {ours::kShvFetch, RXSHV_FETCH}, {ours::kShvSyset, RXSHV_SYSET},
    {ours::kShvSyfet, RXSHV_SYFET}, {ours::kShvOk, RXSHV_OK}, {ours::kShvNewv, RXSHV_NEWV},
    {ours::kShvBadn, RXSHV_BADN}, {ours::kShvNoavl, RXSHV_NOAVL},
};
// clang-format on
constexpr bool all_same() {
  // Evaluated while compiling, so a mismatch stops the build. The assert does not say which row
  // differs.
  for (const auto& c : kConstants)
    if (c.ours != c.theirs) return false;
  return true;
}
static_assert(all_same(), "a constant of rexx.h differs from the interpreter's");

// Views our record as the interpreter's at the same address: nothing is copied, and null stays
// null. Through void* the compiler cannot notice a wrong T, so the caller must name the
// counterpart of what it passes.
template <class T>
T* theirs(void* ours) {
  return reinterpret_cast<T*>(ours);
}

}  // namespace

namespace rexx::regina {

// The interpreter works on the caller's own records: the tokenized image in instore[1], the return
// code and the result are in place on return, with nothing to copy back.
os2::ULONG start(os2::LONG argc, os2::PRXSTRING argv, os2::PCSZ name, os2::PRXSTRING instore,
                 os2::PCSZ environment, os2::LONG call_type, os2::PRXSYSEXIT exits, os2::SHORT* return_code,
                 os2::PRXSTRING result) {
  return ::RexxStart(argc, theirs<::RXSTRING>(argv), name, theirs<::RXSTRING>(instore), environment,
                     call_type, theirs<::RXSYSEXIT>(exits), return_code, theirs<::RXSTRING>(result));
}

// The cast lets the interpreter call our handler through its own function type. The asserts above
// do not compare handler signatures, so a parameter list changed in rexx.h still compiles here and
// must be matched by hand.
os2::ULONG register_subcom(os2::PCSZ name, os2::RexxSubcomHandler* handler, os2::UCHAR* user_area) {
  return ::RexxRegisterSubcomExe(name, reinterpret_cast<::RexxSubcomHandler*>(handler), user_area);
}

os2::ULONG deregister_subcom(os2::PCSZ name, os2::PCSZ module) {
  return ::RexxDeregisterSubcom(name, module);
}

os2::ULONG register_function(os2::PCSZ name, os2::RexxFunctionHandler* handler) {
  return ::RexxRegisterFunctionExe(name, reinterpret_cast<::RexxFunctionHandler*>(handler));
}

os2::ULONG deregister_function(os2::PCSZ name) { return ::RexxDeregisterFunction(name); }

os2::ULONG register_exit(os2::PCSZ name, os2::RexxExitHandler* handler, os2::UCHAR* user_area) {
  return ::RexxRegisterExitExe(name, reinterpret_cast<::RexxExitHandler*>(handler), user_area);
}

os2::ULONG deregister_exit(os2::PCSZ name, os2::PCSZ module) { return ::RexxDeregisterExit(name, module); }

os2::ULONG variable_pool(os2::PSHVBLOCK request) { return ::RexxVariablePool(theirs<::SHVBLOCK>(request)); }

os2::PVOID allocate(os2::ULONG size) { return ::RexxAllocateMemory(size); }

os2::ULONG free_memory(os2::PVOID storage) { return ::RexxFreeMemory(storage); }

// The answer is dropped: the query is made only for the interpreter it sets up on the way.
void set_up_thread() { ::RexxQueryFunction("TOVALIN"); }

// Registrations go with the interpreter, so registrations::forget_thread must empty the thread's
// View as well; otherwise its version could still match the store's, and bring_thread_up_to_date
// would repeat nothing.
void end_thread() { ::ReginaCleanup(); }

}  // namespace rexx::regina
