/*
 * Splits a key string at spaces and sends each label to the engine, whose shared state carries the
 * computation from key to key. Digits and "C" have their own engine calls; other labels go through
 * a table to the pending-operator step, which alone can refuse.
 */
#include "tests/integer/drive.h"

#include <gtest/gtest.h>

#include <map>

#include "integer/engine.h"

namespace integer_test {
namespace {

using namespace integer;

// clang-format off
const std::map<std::string_view, os2::USHORT> operator_keys = {
    {"Enter", key::enter}, {"x", key::multiply}, {"-", key::subtract},     {"+", key::add},
    {"/", key::divide},    {"P1", key::program_1}, {"P2", key::program_2},
};
// clang-format on

// One key; false when it was refused.
bool press(std::string_view label) {
  if (label.size() == 1 && label[0] >= '0' && label[0] <= '9') {
    add_digit(label[0] - '0');
    return true;
  }
  if (label == "C") {
    clear();
    return true;
  }
  const auto found = operator_keys.find(label);
  if (found == operator_keys.end()) {
    ADD_FAILURE() << "no key \"" << label << "\"";
    // Counts as accepted, so the failure just recorded adds no "!".
    return true;
  }
  const bool accepted = apply_pending(found->second);
  // Needed after a refusal too: "8 / 0 Enter" then shows the kept 8, not the typed 0.
  show_number(state.accumulator);
  return accepted;
}

}  // namespace

std::string press_keys(std::string_view keys) {
  clear();
  std::string shown;
  while (!keys.empty()) {
    const auto end = keys.find(' ');
    const std::string_view label = keys.substr(0, end);
    // Without the npos case, npos + 1 wraps to 0 and the last label repeats forever.
    keys = end == std::string_view::npos ? std::string_view{} : keys.substr(end + 1);
    if (label.empty()) continue;
    const bool accepted = press(label);
    if (!shown.empty()) shown += ' ';
    shown += state.display;
    if (!accepted) shown += '!';
  }
  return shown;
}

}  // namespace integer_test
