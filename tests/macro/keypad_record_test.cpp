// The keypad's own record lives from the calculator's WM_INITDLG to its
// WM_DESTROY: a keypad made later starts with a record of its own, and holds
// every editable key of its layout, however many.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "macro/calculator.h"
#include "macro/keypad_record.h"
#include "macro/programs.h"
#include "macro/variant.h"
#include "resources/controls.h"
#include "resources/resources.h"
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

// tovalin6's keypad with each of its 37 keys editable: more than the 32 the
// record once had room for.
std::vector<macro::KeySpec> every_key_editable() {
  namespace controls = resources::controls;
  std::vector<macro::KeySpec> keys;
  for (const controls::Control& control : controls::table)
    if (control.kind == controls::Kind::key && control.ids[controls::tovalin6] != 0)
      keys.push_back({control.ids[controls::tovalin6], macro::KeyClass::none, macro::no_macro, true});
  std::ranges::sort(keys, {}, &macro::KeySpec::id);
  return keys;
}
const std::vector<macro::KeySpec> all_editable = every_key_editable();
const macro::KeyLayout all_editable_layout{
    all_editable, resources::controls::id_of("Scientific", resources::controls::tovalin6), 0};
const macro::Variant all_editable_variant{"tovalin6", &all_editable_layout, nullptr, {}, nullptr};
void choose_all_editable() { macro::use_variant(all_editable_variant); }
const shell::Program all_editable_program{
    "tovalin6", &resources::tovalin6, macro::CALCULATOR, choose_all_editable, nullptr, nullptr};

TEST(KeypadRecord, HoldsEveryEditableKeyOfTheLayout) {
  ASSERT_GT(all_editable.size(), 32u);
  Folder folder(standard_macros());
  {
    test_support::RunningProgram keypad(all_editable_program);
    ASSERT_NE(macro::keypad_record(), nullptr);
    std::vector<os2::USHORT> subclassed;
    for (const auto& key : macro::keypad_record()->subclassed) subclassed.push_back(key.id);
    std::vector<os2::USHORT> editable;
    for (const macro::KeySpec& key : all_editable) editable.push_back(key.id);
    EXPECT_EQ(subclassed, editable);
    EXPECT_TRUE(keypad.close());
  }
  macro::use_variant(macro::tovalin4_variant);
}

}  // namespace
}  // namespace macro_test
