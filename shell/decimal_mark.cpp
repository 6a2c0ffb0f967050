/*
 * Decides once per process whether numbers are shown with a point or a comma, and rewrites a
 * number's text accordingly. decimal_mark reads the real environment and hands the rule to
 * decide_decimal_mark, which takes its variables through a function and so can run on made-up
 * ones. That in turn asks decimal_comma_locale, which works on the locale's name alone.
 * shown_number applies a mark the caller passes in.
 */
#include "shell/decimal_mark.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "shell/tell.h"

namespace shell {

namespace {

// Languages (ISO 639 codes) whose locales write a decimal comma.
constexpr std::string_view comma_languages[] = {
    "af", "an", "ast", "az", "be", "bg", "br", "bs", "ca", "crh", "cs", "cv", "da", "de", "el", "es",
    "et", "eu", "fi", "fo", "fr", "fur", "fy", "gl", "hr", "hsb", "hu", "hy", "id", "is", "it", "ka",
    "kk", "kl", "ku", "ky", "lb", "li", "lt", "lv", "mk", "mn", "nb", "nds", "nl", "nn", "no", "oc",
    "os", "pl", "pt", "ro", "ru", "sc", "se", "sk", "sl", "sq", "sr", "sv", "tg", "tr", "uk", "uz", "vi"};
// Their territories that write a point all the same.
constexpr std::string_view point_territories[] = {
    "de_CH", "de_LI", "it_CH", "fr_CH", "es_MX", "es_US", "es_PR", "es_GT",
    "es_HN", "es_NI", "es_PA", "es_SV", "es_DO", "es_CU", "sq_MK", "nl_AW"};

bool listed(std::span<const std::string_view> list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// A sign, digits with at most one point, an exponent: what the entry and the
// macros' numbers look like.
bool is_number(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  // Each part moves `at` past what it accepts, and the text is a number if nothing remains:
  // "-1.5E+3" passes, "1.5 kg" stops at the inner blank.
  std::size_t at = 0;
  if (at < t.size() && (t[at] == '-' || t[at] == '+')) ++at;
  std::size_t digits = 0, points = 0;
  for (; at < t.size() && (digit(t[at]) || t[at] == '.'); ++at) (t[at] == '.' ? points : digits)++;
  // "5." and ".5" pass with one digit and one point; "." has no digit and "1.2.3" has two points,
  // so both fail.
  if (digits == 0 || points > 1) return false;
  if (at < t.size() && (t[at] == 'E' || t[at] == 'e')) {
    ++at;
    if (at < t.size() && (t[at] == '-' || t[at] == '+')) ++at;
    const std::size_t start = at;
    while (at < t.size() && digit(t[at])) ++at;
    // An exponent letter needs at least one digit after it: "1E" and "1E+" are not numbers.
    if (at == start) return false;
  }
  return at == t.size();
}

}  // namespace

// "pt_BR.utf8@euro" is cut to the base "pt_BR" and the language "pt", which is listed, so true.
// "de_CH.UTF-8" is cut to "de_CH", and the territory must be looked up first because "de" alone
// would say comma.
bool decimal_comma_locale(std::string_view name) {
  const std::string_view base = name.substr(0, name.find_first_of(".@"));
  const std::string_view language = base.substr(0, base.find('_'));
  if (listed(point_territories, base)) return false;
  return listed(comma_languages, language);
}

char decide_decimal_mark(const std::function<std::optional<std::string>(const char*)>& variable) {
  if (const std::optional<std::string> chosen = variable("TOVALIN_DECIMAL"); chosen && (*chosen == "." || *chosen == ","))
    return (*chosen)[0];
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const std::optional<std::string> locale = variable(name);
    // The first name that is not empty settles it, even an unknown one: LC_ALL=C gives '.'
    // although LANG is de_DE.
    if (locale && !locale->empty()) return decimal_comma_locale(*locale) ? ',' : '.';
  }
  return '.';
}

// A TOVALIN_DECIMAL that is no mark is said once, and the locale decides.
char decimal_mark() {
  // A static's initialiser runs once even when threads race to it, so the message below cannot
  // repeat, and later changes to the environment have no effect.
  static const char mark = [] {
    const char* chosen = std::getenv("TOVALIN_DECIMAL");
    if (chosen != nullptr && std::string_view(chosen) != "." && std::string_view(chosen) != ",")
      tell("TOVALIN_DECIMAL '" + std::string(chosen) + "' is neither '.' nor ','; the locale decides");
    return decide_decimal_mark([](const char* name) -> std::optional<std::string> {
      const char* value = std::getenv(name);
      return value ? std::optional<std::string>(value) : std::nullopt;
    });
  }();
  return mark;
}

std::string shown_number(std::string_view text, char mark) {
  std::string shown(text);
  // The number test keeps points in other text: with ',' "1.5" becomes "1,5", while "1.2.3" or a
  // message ending in a full stop stays as it is.
  if (mark != '.' && is_number(text)) std::replace(shown.begin(), shown.end(), '.', mark);
  return shown;
}

}  // namespace shell
