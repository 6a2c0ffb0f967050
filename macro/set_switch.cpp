/*
 * Steps cyclically through the known sets. The file behind each macro index is noted, the set is
 * changed, and an image is loaded again where its file differs. Tooltips, title and the state
 * change follow, so that they reflect the new set.
 */
#include "macro/set_switch.h"

#include <algorithm>
#include <array>
#include <string>

#include "macro/key_set.h"
#include "macro/key_tooltips.h"
#include "macro/macro_table.h"
#include "macro/persistence.h"
#include "macro/variant.h"
#include "shell/program.h"

namespace macro {

using namespace os2;

bool switch_to_next_set(HWND calculator) {
  const std::vector<std::string> sets = known_sets();  // the default set first
  if (sets.size() < 2) return false;
  const std::string current = set_in_use().empty() ? std::string(default_set_name) : set_in_use();
  const auto at = std::ranges::find(sets, current);
  // With three sets the third, like a name not in the list, leads to the first.
  const std::string next = at == sets.end() || at + 1 == sets.end() ? sets.front() : *(at + 1);

  std::array<std::string, macro_count> before;
  for (int index = 0; index < macro_count; ++index) before[index] = macro_file_of(index);
  use_set(next);
  for (int index = 0; index < macro_count; ++index)
    if (macro_file_of(index) != before[index]) load_macro_image(index);

  set_macro_key_tooltips(calculator);
  WinSetWindowText(shell::frame_window(), window_title(variant().name).c_str());
  state_changed();
  return true;
}

}  // namespace macro
