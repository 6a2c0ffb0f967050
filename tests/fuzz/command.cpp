// The subcommand environment "Calculator" on arbitrary command texts: called
// directly, as the interpreter calls it, and from a real run that sends the
// text with ADDRESS, so GET sets variables of arbitrary names in a live
// variable pool. Every command answers one digit from 0 to 5, and the state
// keeps its rules whatever DISPLAY put in the entry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "macro/environment.h"
#include "macro/macro_table.h"
#include "macro/registers.h"
#include "macro/state.h"
#include "tests/fuzz/fixture.h"

namespace {

using namespace os2;

char sender_source[] = "parse arg command\naddress Calculator command\nreturn rc\n";
RXSTRING sender[2] = {{sizeof sender_source - 1, sender_source}, {0, nullptr}};

void set_up() {
  fuzz::enter_macro_folder();
  macro::register_environment();
  macro::load_macro_image(macro::number_check_macro);  // SET checks its number with it
  macro::init_state();
  macro::clear_registers();
}

void check_answer(const RXSTRING& result, char* buffer, const char* how) {
  fuzz::require(result.strptr != nullptr && result.strlength == 1, how);
  fuzz::require(result.strptr[0] >= '0' && result.strptr[0] <= '5', how);
  if (result.strptr != buffer) RexxFreeMemory(result.strptr);
}

void call_directly(std::string_view text) {
  RXSTRING command{text.size(), const_cast<char*>(text.data())};
  USHORT flags = RXSUBCOM_OK;
  char buffer[8];
  RXSTRING result{sizeof buffer, buffer};
  fuzz::require(macro::calculator_command(&command, &flags, &result) == 0, "the handler never fails");
  fuzz::require(flags <= RXSUBCOM_FAILURE, "a known completion flag");
  check_answer(result, buffer, "a direct command answers 0 to 5");
}

void send_from_a_run(std::string_view text) {
  RXSTRING argument{text.size(), const_cast<char*>(text.data())};
  char buffer[8];
  RXSTRING result{sizeof buffer, buffer};
  SHORT return_code = 0;
  const auto rc = static_cast<LONG>(
      RexxStart(1, &argument, "SENDER", sender, "Calculator", RXFUNCTION, nullptr, &return_code, &result));
  fuzz::require(rc == 0, "the sending run ends");
  check_answer(result, buffer, "a command from a run sets RC 0 to 5");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (set_up(), true);
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  call_directly(text);
  fuzz::check_state();
  send_from_a_run(text);
  fuzz::check_state();
  return 0;
}
