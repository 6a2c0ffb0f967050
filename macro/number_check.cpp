// The number check: the macro "DATATYPE.CAL" decides whether a text is a
// number ("Number", for "SET") or a precision the macros can honour ("Whole",
// for the P key). Its answer is the first character of its real result. It
// runs on the checker thread (checker.h).
#include <cstring>

#include "macro/macro_table.h"
#include "macro/runner.h"
#include "platform/rexx/result_area.h"

namespace macro {

using namespace os2;

namespace {

// An empty text is still an argument, never an omitted one.
RXSTRING argument_of(std::string_view text) {
  static char empty[] = "";
  // The interpreter only reads its arguments.
  return {static_cast<ULONG>(text.size()), text.empty() ? empty : const_cast<char*>(text.data())};
}

constexpr std::size_t check_offer = 11;  // 10 characters and the interpreter's NUL

}  // namespace

bool run_number_check(std::string_view text, std::string_view option) {
  char buffer[check_offer];
  rexx::ResultArea result(buffer);
  const RXSTRING argument1 = argument_of(text);
  const RXSTRING argument2 = argument_of(option);
  const LONG rc = run_macro_sync(number_check_macro, argument1, &argument2, result.offer());
  // The macro's real result decides, even one too long for the buffer.
  return rc == 0 && result.text().starts_with('1');
}

}  // namespace macro
