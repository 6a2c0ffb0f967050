// Number entry on the real keypad: key sequences and what the display shows
// after each key ("!" marks a key refused with the alarm).
#include <gtest/gtest.h>

#include "tests/macro/support.h"

namespace macro_test {
namespace {

const KeyCase cases[] = {
    // The start value is replaced, not extended.
    {"5", "5"},
    // A fresh number starting with '.' or Exp gets a '0'; one starting with '-' does not.
    {". 5", "0. 0.5"},
    {"Exp 3", "0E 0E3"},
    {"+/- .", "- -."},
    // '+/-' only starts a number or follows 'E'.
    {"1 +/-", "1 1!"},
    {"1 Exp +/- +/- 4", "1 1E 1E- 1E-! 1E-4"},
    // One '.', one 'E', no '.' after 'E', 'E' after '.'.
    {"1 . . 5", "1 1. 1.! 1.5"},
    {"1 Exp . Exp", "1 1E 1E! 1E!"},
    {"1 . 5 Exp 2", "1 1. 1.5 1.5E 1.5E2"},
    // Eighteen characters, and a '-' after 'E' as the nineteenth.
    {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9",
     "1 12 123 1234 12345 123456 1234567 12345678 123456789 1234567890 12345678901 123456789012 "
     "1234567890123 12345678901234 123456789012345 1234567890123456 12345678901234567 "
     "123456789012345678 123456789012345678!"},
    {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 Exp +/- 1",
     "1 12 123 1234 12345 123456 1234567 12345678 123456789 1234567890 12345678901 123456789012 "
     "1234567890123 12345678901234 123456789012345 1234567890123456 12345678901234567 "
     "12345678901234567E 12345678901234567E- 12345678901234567E-!"},
    {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 .",
     "1 12 123 1234 12345 123456 1234567 12345678 123456789 1234567890 12345678901 123456789012 "
     "1234567890123 12345678901234 123456789012345 1234567890123456 12345678901234567 "
     "123456789012345678 123456789012345678!"},
    // A shown result is not negated: '+/-' starts a new number.
    {"1 2 = +/-", "1 12 12 -"},
    // Taking the entry clears the '.' and 'E' of the number before.
    {"1 . 5 + 2 . Exp", "1 1. 1.5 1.5 2 2. 2.E"},
    {"1 2 C 3", "1 12 0 3"},
};

INSTANTIATE_TEST_SUITE_P(Entry, KeySequence, ::testing::ValuesIn(cases));

}  // namespace
}  // namespace macro_test
