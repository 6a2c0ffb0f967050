// The keypad's own record lives from the calculator's WM_INITDLG to its
// WM_DESTROY: a keypad made later starts with a record of its own.
#include <gtest/gtest.h>

#include "macro/keypad_record.h"
#include "tests/macro/support.h"

namespace macro_test {
namespace {

TEST(KeypadRecord, LivesFromInitDlgToDestroy) {
  Folder folder(standard_macros());
  for (int keypads = 0; keypads < 2; ++keypads) {
    Keypad keypad;
    ASSERT_NE(macro::keypad_record(), nullptr);
    EXPECT_EQ(macro::keypad_record()->calculator, keypad.client());
    EXPECT_EQ(macro::keypad_record()->held_count, 0);
    EXPECT_EQ(keypad.press("2 + 3 ="), "2 2 3 5");
    EXPECT_TRUE(keypad.close());
    EXPECT_EQ(macro::keypad_record(), nullptr);
  }
}

}  // namespace
}  // namespace macro_test
