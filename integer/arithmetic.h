// Whole-number arithmetic of the pocket calculators on 32 bits. A sum,
// difference or product that does not fit has no answer, like a division by
// zero: a calculator that showed the low 32 bits would show a wrong number
// as if it were right. Every operation works in 64 bits, where no two 32-bit
// operands can overflow, and checks before narrowing. Nothing here knows
// about keys or windows.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace integer {

constexpr std::optional<std::int32_t> fit32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

constexpr std::optional<std::int32_t> add32(std::int32_t a, std::int32_t b) {
  return fit32(std::int64_t{a} + b);
}
constexpr std::optional<std::int32_t> subtract32(std::int32_t a, std::int32_t b) {
  return fit32(std::int64_t{a} - b);
}
constexpr std::optional<std::int32_t> multiply32(std::int32_t a, std::int32_t b) {
  return fit32(std::int64_t{a} * b);
}

// Truncates towards zero. Division by zero has no answer, nor has
// INT32_MIN / -1 (the calculator's divisors are never negative, but the
// operation stays whole).
constexpr std::optional<std::int32_t> divide32(std::int32_t a, std::int32_t b) {
  if (b == 0) return std::nullopt;
  return fit32(std::int64_t{a} / b);
}

// Text to number as the calculator reads an entry or a program's result:
// leading white space, one optional sign, then decimal digits up to the first
// other character; no digits give 0, "12.75" reads 12. A number beyond 32
// bits has no answer rather than a wrapped one; leading zeros cost nothing.
constexpr std::optional<std::int32_t> parse32(std::string_view text) {
  std::size_t at = 0;
  auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (at < text.size() && is_space(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // The magnitude stays at most 2^31 + 9 before the check, far inside 64 bits.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > limit) return std::nullopt;
  }
  return fit32(negative ? -value : value);
}

}  // namespace integer
