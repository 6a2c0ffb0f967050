// The decimal mark the user reads and types: '.' or ','. Numbers inside the
// calculators and the macros always have '.'; the mark is put in only where
// a number meets the user (the display, and so its copies and the key
// driver's output), and a typed or pasted ',' is taken as '.' everywhere.
//
// The choice, made once per process: TOVALIN_DECIMAL set to "." or ","
// decides (set to anything else, it is said once on standard error and
// left aside); otherwise the first of LC_ALL, LC_NUMERIC and LANG that is set
// and not empty names the locale (the order POSIX gives them), and its
// language writes a decimal comma or not (decimal_comma_locale). No locale
// is loaded for it: the name is enough, and a locale that was never
// generated on the machine is still understood.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The process's mark, decided from its environment at the first call.
char decimal_mark();

// The rule itself, for the environment that `variable` reads (nullopt: not set).
char decide_decimal_mark(const std::function<std::optional<std::string>(const char*)>& variable);

// A locale name such as "de_DE.UTF-8", "fr_CA", "pt_BR.utf8@euro" or "C":
// true when its language writes a decimal comma (most of continental Europe,
// Russian, Turkish, Indonesian, Vietnamese, Portuguese, most Spanish). The
// territories whose own custom is the point stay with it (de_CH, de_LI,
// it_CH, fr_CH, and Spanish in the Americas north of Colombia: es_MX,
// es_US, ...).
// "C", "POSIX" and an unknown language: false.
bool decimal_comma_locale(std::string_view name);

// `text` as the user reads it: its '.' written as `mark` when it is a number
// (a sign, digits with one point, an exponent; blanks around); any other
// text is left as it is.
std::string shown_number(std::string_view text, char mark);

}  // namespace shell
