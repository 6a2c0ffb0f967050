// The decimal mark from the environment: TOVALIN_DECIMAL first, then the
// first of LC_ALL, LC_NUMERIC and LANG that is set, as POSIX orders them.
#include "shell/decimal_mark.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace shell_test {
namespace {

// Stands a map in for the environment: an absent key answers nullopt, while a variable set to ""
// still arrives as an empty string, so the two cases can be told apart.
char mark_for(const std::map<std::string, std::string>& environment) {
  return shell::decide_decimal_mark([&](const char* name) -> std::optional<std::string> {
    const auto it = environment.find(name);
    return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
}

TEST(DecimalMark, FollowsTheFirstLocaleVariableThatIsSet) {
  EXPECT_EQ(mark_for({}), '.');
  EXPECT_EQ(mark_for({{"LANG", "de_DE.UTF-8"}}), ',');
  EXPECT_EQ(mark_for({{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "en_GB.UTF-8"}}), '.');
  EXPECT_EQ(mark_for({{"LANG", "en_US.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}}), ',');
  // LC_ALL is set, so the search ends at "C" and the French LC_NUMERIC has no say.
  EXPECT_EQ(mark_for({{"LC_ALL", "C"}, {"LC_NUMERIC", "fr_FR.UTF-8"}}), '.');
  EXPECT_EQ(mark_for({{"LC_ALL", ""}, {"LC_NUMERIC", "fr_FR.UTF-8"}}), ',');  // empty counts as unset
}

TEST(DecimalMark, IsOverriddenByTovalinDecimal) {
  EXPECT_EQ(mark_for({{"TOVALIN_DECIMAL", ","}, {"LANG", "C"}}), ',');
  EXPECT_EQ(mark_for({{"TOVALIN_DECIMAL", "."}, {"LC_ALL", "de_DE.UTF-8"}}), '.');
  EXPECT_EQ(mark_for({{"TOVALIN_DECIMAL", "comma"}, {"LANG", "de_DE"}}), ',');  // not a mark: ignored
}

TEST(DecimalMark, ComesFromTheLocalesLanguageAndTerritory) {
  // The encoding after the dot and the modifier after @ change nothing, and a bare language such
  // as "de" is enough.
  for (const char* comma : {"de_DE.UTF-8", "de_AT", "fr_FR.utf8", "fr_CA.UTF-8", "es_ES@euro", "es_AR", "it_IT",
                            "pt_BR.UTF-8", "ru_RU.KOI8-R", "nl_NL", "pl_PL", "sv_SE", "tr_TR", "de"})
    EXPECT_TRUE(shell::decimal_comma_locale(comma)) << comma;
  // The territory can overrule the language: de_DE takes the comma but de_CH the point, es_AR the
  // comma but es_MX the point. An unknown or empty name falls back to the point.
  for (const char* point : {"C", "POSIX", "C.UTF-8", "en_US.UTF-8", "en_GB", "ja_JP.UTF-8", "zh_CN", "de_CH.UTF-8",
                            "it_CH", "es_MX.UTF-8", "es_US", "xx_YY", ""})
    EXPECT_FALSE(shell::decimal_comma_locale(point)) << point;
}

TEST(DecimalMark, IsPutIntoNumbersOnly) {
  EXPECT_EQ(shell::shown_number("0.25", ','), "0,25");
  EXPECT_EQ(shell::shown_number("-1.5E+3", ','), "-1,5E+3");
  EXPECT_EQ(shell::shown_number("12.", ','), "12,");
  EXPECT_EQ(shell::shown_number("42", ','), "42");
  EXPECT_EQ(shell::shown_number("0.25", '.'), "0.25");
  // Text that is not wholly a number keeps its points: "1.2.3" has two, "." no digit, "1.5E" no
  // exponent digits.
  for (const char* other : {"Error", "v1.2", "1.2.3", ".", "1.5E", "a.b"})
    EXPECT_EQ(shell::shown_number(other, ','), other) << other;
}

}  // namespace
}  // namespace shell_test
