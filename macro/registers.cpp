#include "macro/registers.h"

#include <mutex>
#include <new>
#include <utility>

#include "macro/persistence.h"
#include "platform/dos/immortal.h"

namespace macro {

namespace {

// Never destroyed: when the window closes during a run, the run may still be
// storing into a slot while the process ends, and static destructors would
// free the slot under it.
RegisterCopies& registers() { return dos::immortal<RegisterCopies>(); }
// Guards the slots against copy_registers; readers on the storing thread need it not.
std::mutex& slots_lock() { return dos::immortal<std::mutex>(); }

}  // namespace

bool register_number_valid(long number) { return number >= 1 && number <= register_count; }

void store_register(long number, std::string_view text) {
  std::optional<std::string> copy;
  try {
    copy.emplace(text);
  } catch (const std::bad_alloc&) {
    copy.reset();
  }
  {
    const std::lock_guard guard(slots_lock());
    std::swap(registers()[static_cast<std::size_t>(number - 1)], copy);
  }
  registers_changed();
}

std::string_view register_text(long number) {
  const auto& slot = registers()[static_cast<std::size_t>(number - 1)];
  return slot ? std::string_view(*slot) : std::string_view("0");
}

void clear_registers() {
  RegisterCopies old;
  const std::lock_guard guard(slots_lock());
  std::swap(registers(), old);
}

RegisterCopies copy_registers() {
  const std::lock_guard guard(slots_lock());
  return registers();
}

}  // namespace macro
