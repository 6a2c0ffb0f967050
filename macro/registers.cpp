#include "macro/registers.h"

#include <array>
#include <new>
#include <optional>
#include <string>

namespace macro {

namespace {

std::array<std::optional<std::string>, register_count> registers;

}  // namespace

bool register_number_valid(long number) { return number >= 1 && number <= register_count; }

void store_register(long number, std::string_view text) {
  auto& slot = registers[static_cast<std::size_t>(number - 1)];
  slot.reset();
  try {
    slot.emplace(text);
  } catch (const std::bad_alloc&) {
    slot.reset();
  }
}

std::string_view register_text(long number) {
  const auto& slot = registers[static_cast<std::size_t>(number - 1)];
  return slot ? std::string_view(*slot) : std::string_view("0");
}

void clear_registers() {
  for (auto& slot : registers) slot.reset();
}

}  // namespace macro
