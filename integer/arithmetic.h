// Whole-number arithmetic of the pocket calculators on 32 bits, two's
// complement: a sum, difference or product that does not fit keeps its low
// 32 bits, as the calculator promises. Signed overflow is undefined in C++, so
// every operation works in 64 bits and converts back, which wraps by
// definition. Nothing here knows about keys or windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace integer {

constexpr std::int32_t wrap32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

constexpr std::int32_t add32(std::int32_t a, std::int32_t b) { return wrap32(std::int64_t{a} + b); }
constexpr std::int32_t subtract32(std::int32_t a, std::int32_t b) { return wrap32(std::int64_t{a} - b); }
constexpr std::int32_t multiply32(std::int32_t a, std::int32_t b) { return wrap32(std::int64_t{a} * b); }

// Truncates towards zero; INT32_MIN / -1 wraps to INT32_MIN instead of
// trapping. Division by zero has no answer.
constexpr std::optional<std::int32_t> divide32(std::int32_t a, std::int32_t b) {
  if (b == 0) return std::nullopt;
  return wrap32(std::int64_t{a} / b);
}

// Text to number as the calculator reads an entry or a program's result:
// leading white space, one optional sign, then decimal digits up to the first
// other character, wrapping to 32 bits; no digits give 0. "12.75" reads 12.
constexpr std::int32_t parse32(std::string_view text) {
  std::size_t at = 0;
  auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (at < text.size() && is_space(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::uint32_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

}  // namespace integer
