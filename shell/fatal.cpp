#include "shell/fatal.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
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

constexpr std::chrono::seconds hooks_time{5};

[[noreturn]] void say_and_end(std::string_view line) {
  static std::mutex once;
  once.lock();  // never unlocked: one line, then the end
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace

void at_fatal(void (*hook)()) {
  Hooks& h = hooks();
  std::lock_guard guard(h.lock);
  if (std::find(h.hooks.begin(), h.hooks.end(), hook) == h.hooks.end()) h.hooks.push_back(hook);
}

void flush_pending_and(void (*then)(int), int argument) {
  Hooks& h = hooks();
  std::vector<void (*)()> run;
  {
    std::lock_guard guard(h.lock);
    // A second ending, say from a hook, only waits for the first to end.
    if (!h.running) run = h.hooks;
    h.running = true;
  }
  // A hook that waits for the thread that failed (a lock it holds) must not
  // keep the process from ending.
  std::thread([then, argument] {
    std::this_thread::sleep_for(hooks_time);
    then(argument);
  }).detach();
  for (void (*hook)() : run) hook();
  then(argument);
  std::_Exit(EXIT_FAILURE);  // `then` must not return
}

void give_way_to_an_ending() {
  Hooks& h = hooks();
  {
    std::lock_guard guard(h.lock);
    if (!h.running) return;
  }
  for (;;) pause();
}

void fatal_exit(std::string_view line) {
  static std::string said;
  {
    Hooks& h = hooks();
    std::lock_guard guard(h.lock);
    if (said.empty()) said = line;
  }
  flush_pending_and([](int) { say_and_end(said); }, 0);
}

}  // namespace shell
