#include "shell/flush.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "shell/tape.h"

namespace shell {

namespace {

// A few writers at most; a fixed table needs no allocation and no lock to read.
std::array<std::atomic<void (*)()>, 8> hooks{};

}  // namespace

void at_flush(void (*hook)()) {
  for (auto& slot : hooks) {
    void (*empty)() = nullptr;
    if (slot.load() == hook || slot.compare_exchange_strong(empty, hook)) return;
  }
}

void flush_everything() {
  tape::flush();
  for (auto& slot : hooks)
    if (void (*hook)() = slot.load()) hook();
}

}  // namespace shell
