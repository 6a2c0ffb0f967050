#include "macro/registers.h"

#include <array>
#include <new>
#include <optional>
#include <string>

#include "platform/dos/immortal.h"

namespace macro {

namespace {

// Never destroyed: when the window closes during a run, the run may still be
// storing into a slot while the process ends, and static destructors would
// free the slot under it.
using Registers = std::array<std::optional<std::string>, register_count>;
Registers& registers() { return dos::immortal<Registers>(); }

}  // namespace

bool register_number_valid(long number) { return number >= 1 && number <= register_count; }

void store_register(long number, std::string_view text) {
  auto& slot = registers()[static_cast<std::size_t>(number - 1)];
  slot.reset();
  try {
    slot.emplace(text);
  } catch (const std::bad_alloc&) {
    slot.reset();
  }
}

std::string_view register_text(long number) {
  const auto& slot = registers()[static_cast<std::size_t>(number - 1)];
  return slot ? std::string_view(*slot) : std::string_view("0");
}

void clear_registers() {
  for (auto& slot : registers()) slot.reset();
}

}  // namespace macro
