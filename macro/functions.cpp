// The external functions, the variable setter and the registrations.
#include <cstring>

#include "macro/environment.h"
#include "macro/state.h"

namespace macro {

using namespace os2;

// On entry strlength is the buffer's capacity, on return the text's length without its NUL. A
// one-character answer therefore needs a capacity of 2 to stay in the caller's buffer.
void set_result(RXSTRING& result, std::string_view text) {
  if (result.strptr == nullptr || result.strlength < text.size() + 1) {
    result.strptr = static_cast<char*>(RexxAllocateMemory(static_cast<ULONG>(text.size() + 1)));
    // Without storage the result goes back as a null string of length 0, and the handlers still
    // return 0.
    if (result.strptr == nullptr) {
      result.strlength = 0;
      return;
    }
  }
  std::memcpy(result.strptr, text.data(), text.size());
  result.strptr[text.size()] = '\0';
  result.strlength = static_cast<ULONG>(text.size());
}

APIRET calc_precision(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
  set_result(*result, state.precision);
  return 0;
}

APIRET calc_form(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) {
  set_result(*result, state.form ? "ENGINEERING" : "SCIENTIFIC");
  return 0;
}

APIRET set_rexx_variable(std::string_view name, std::string_view value) {
  // The variable pool only reads the name and the value.
  SHVBLOCK request{};
  request.shvnext = nullptr;
  request.shvname = {static_cast<ULONG>(name.size()), const_cast<char*>(name.data())};
  request.shvvalue = {static_cast<ULONG>(value.size()), const_cast<char*>(value.data())};
  request.shvnamelen = static_cast<ULONG>(name.size());
  request.shvvaluelen = static_cast<ULONG>(value.size());
  request.shvcode = RXSHV_SYSET;
  request.shvret = 0;
  // Creating a variable returns RXSHV_NEWV rather than RXSHV_OK; get_command accepts both as
  // success.
  return RexxVariablePool(&request);
}

void register_environment() {
  RexxRegisterFunctionExe("CalcPrecision", calc_precision);
  RexxRegisterFunctionExe("CalcForm", calc_form);
  RexxRegisterSubcomExe("Calculator", calculator_command, nullptr);
}

// The names must stay the same as in register_environment, since they alone identify what is
// removed.
void deregister_environment() {
  RexxDeregisterFunction("CalcPrecision");
  RexxDeregisterFunction("CalcForm");
  RexxDeregisterSubcom("Calculator", nullptr);
}

}  // namespace macro
