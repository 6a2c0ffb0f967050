/*
 * Brings a result back as the current entry: one of at most max_result_length characters is loaded
 * and shown at once, while a longer one is queued as the first operand of PLUS.CAL and
 * on_recall_done loads the answer when UM_RECALL_DONE arrives.
 */
#include "macro/recall.h"

#include <cstring>
#include <string>

#include "macro/completion.h"
#include "macro/macro_table.h"
#include "macro/messages.h"
#include "macro/runner.h"
#include "macro/state.h"

namespace macro {

using namespace os2;

namespace {

// The run's operands and result stay here until its completion.
std::string recalled_whole;
char zero[] = "0";
char recalled_buffer[text_buffer_size];
RXSTRING recalled{0, recalled_buffer};

int plus_macro() {
  for (int index = 0; index < macro_count; ++index)
    if (std::strcmp(macro_names[index], "PLUS.CAL") == 0) return index;
  return -1;
}

}  // namespace

bool recall_result(HWND calculator, std::string_view result) {
  if (state.edit_open || state.run_pending || state.register_digits_expected != 0) return false;
  if (result.empty() || result.size() > max_whole_length) return false;
  if (result.size() <= max_result_length) {
    load_entry(RXSTRING{static_cast<ULONG>(result.size()), const_cast<char*>(result.data())});
    show_entry(calculator);
    return true;
  }
  const int plus = plus_macro();
  if (plus < 0) return false;
  // The request holds only pointers, which the runner reads after this function may have returned,
  // so the caller's text is copied first.
  recalled_whole.assign(result);
  // The runner takes its buffer from strptr, so the target is pointed at recalled_buffer afresh
  // for each run.
  recalled = RXSTRING{0, recalled_buffer};
  const RXSTRING whole{static_cast<ULONG>(recalled_whole.size()), recalled_whole.data()};
  const RXSTRING nothing{1, zero};
  return queue_run(plus, whole, &nothing, &recalled, UM_RECALL_DONE) == NO_ERROR;
}

void on_recall_done(HWND calculator) {
  std::string told = take_told_result();
  load_entry(recalled);
  set_entry_whole(told.empty() ? std::string() : std::move(told));
  finish_recall(calculator);
}

}  // namespace macro
