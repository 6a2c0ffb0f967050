// The one test the dispatch and entry tables run (support.h): every run a
// key starts has completed before the display is read.
#include <gtest/gtest.h>

#include "tests/macro/support.h"

namespace macro_test {
namespace {

TEST_P(KeySequence, ShowsEachKey) {
  Folder folder(standard_macros());
  Keypad keypad;
  EXPECT_EQ(keypad.display(), "0");
  EXPECT_EQ(keypad.press(GetParam().keys), GetParam().displays) << "keys: " << GetParam().keys;
}

}  // namespace
}  // namespace macro_test
