// tovalin4: the macro core with its own key ids and nothing added.
#include "macro/calculator.h"
#include "macro/macro_table.h"
#include "macro/programs.h"
#include "resources/resources.h"

namespace macro {

namespace {

using K = KeyClass;

constexpr KeySpec tovalin4_own_keys[] = {
    {275, K::operator_key, 0, true},         {276, K::operator_key, 1, true},
    {277, K::operator_key, 2, true},         {278, K::operator_key, 3, true},
    {279, K::operator_key, 4, true},         {280, K::operator_key, 5, true},
    {281, K::operator_key, 6, true},         {282, K::program, 7, true},
    {283, K::program, 8, true},              {284, K::program, 9, true},
    {285, K::program, 10, true},             {286, K::memory, 11, true},
    {287, K::memory, 12, true},              {288, K::memory, 13, true},
    {289, K::memory, 14, true},              {290, K::memory, 15, true},
};
constexpr auto tovalin4_keys = with_common_keys(tovalin4_own_keys);

constexpr KeyLayout tovalin4_layout{tovalin4_keys, 274, 0};

void choose_tovalin4() { use_variant(tovalin4_variant); }

}  // namespace

const Variant tovalin4_variant{"tovalin4", &tovalin4_layout, nullptr, {}, nullptr};

const shell::Program tovalin4_program{"tovalin4", &resources::tovalin4, CALCULATOR, choose_tovalin4, nullptr, nullptr};

}  // namespace macro
