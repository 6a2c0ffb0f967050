#include "shell/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/dos/immortal.h"

namespace shell {

namespace {

struct Hooks {
  std::mutex lock;
  std::vector<void (*)()> hooks;
  bool running = false;
};
Hooks& hooks() { return dos::immortal<Hooks>(); }

}  // namespace

void at_fatal(void (*hook)()) {
  Hooks& h = hooks();
  std::lock_guard guard(h.lock);
  h.hooks.push_back(hook);
}

void fatal_exit(std::string_view line) {
  Hooks& h = hooks();
  std::vector<void (*)()> run;
  {
    std::lock_guard guard(h.lock);
    // A second fatal fault, say in a hook, only waits for the first to end.
    if (!h.running) run = h.hooks;
    h.running = true;
  }
  for (void (*hook)() : run) hook();
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace shell
