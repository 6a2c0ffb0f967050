// tovalin4: the macro core with its own key ids and nothing added.
#include "macro/calculator.h"
#include "macro/command_options.h"
#include "macro/macro_table.h"
#include "macro/options.h"
#include "macro/programs.h"
#include "resources/resources.h"

namespace macro {

namespace {

using K = KeyClass;
// Index of this program's ids in the control table: each key below and the layout look up their id
// with it, so one wrong index would shift them all.
constexpr auto p4 = resources::controls::tovalin4;

// In ascending id order, each with its macro (macro_table.h).
constexpr KeySpec tovalin4_own_keys[] = {
    key("x", p4, K::operator_key, 0, true),  key("-", p4, K::operator_key, 1, true),
    key("+", p4, K::operator_key, 2, true),  key("/", p4, K::operator_key, 3, true),
    key("%", p4, K::operator_key, 4, true),  key("//", p4, K::operator_key, 5, true),
    key("**", p4, K::operator_key, 6, true), key("P1", p4, K::program, 7, true),
    key("P2", p4, K::program, 8, true),      key("P3", p4, K::program, 9, true),
    key("P4", p4, K::program, 10, true),     key("M+", p4, K::memory, 11, true),
    key("M-", p4, K::memory, 12, true),      key("MS", p4, K::memory, 13, true),
    key("MR", p4, K::memory, 14, true),      key("MC", p4, K::memory, 15, true),
    key("Set", p4, K::key_set),
};
constexpr auto tovalin4_keys = with_common_keys(tovalin4_own_keys);

// The variant below keeps the address of this object, so it has to live as long as the program.
constexpr KeyLayout tovalin4_layout{tovalin4_keys, resources::controls::id_of("Scientific", p4), 0};

// Handed to the program record as a plain function. It has to run before the keypad is built,
// since the layout is read through variant().
void choose_tovalin4() { use_variant(tovalin4_variant); }

}  // namespace

// No exit list, hooks or trace switch, and the members left out default to nullptr, so tell()
// writes to standard error only.
const Variant tovalin4_variant{"tovalin4", &tovalin4_layout, nullptr, {}, nullptr};

const shell::Program tovalin4_program{"tovalin4",    &resources::tovalin4, CALCULATOR, choose_tovalin4, nullptr,
                                      nullptr,       nullptr,              macro_options, nullptr,
                                      tovalin4_title};

}  // namespace macro
