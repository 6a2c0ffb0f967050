// Program-wide state that must outlive every thread. The worker threads end
// with the process, still waiting on their semaphores, so nothing they use may
// be destroyed by the static destructors that run at exit.
#pragma once

#include <new>
#include <utility>

namespace dos {

// Returns the one T of this kind, built on first use and never destroyed.
template <class T>
T& immortal() {
  union Storage {
    T value;
    Storage() { ::new (&value) T(); }
    ~Storage() {}
  };
  static Storage storage;
  return storage.value;
}

}  // namespace dos
