#include "shell/tell.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/dos/immortal.h"
#include "shell/log.h"

namespace shell {

namespace {

struct Speaker {
  // Names are the programs' own constants, which live as long as the process.
  std::string_view name = "tovalin";
  void (*also)(const char* line) = nullptr;
};

// Never destroyed: a worker thread may still tell while the process ends.
struct Voice {
  std::mutex lock;
  Speaker speaker;
};
Voice& voice() { return dos::immortal<Voice>(); }

Speaker current_speaker() {
  const std::lock_guard guard(voice().lock);
  return voice().speaker;
}

}  // namespace

void speak_as(std::string_view name, void (*also)(const char* line)) {
  const std::lock_guard guard(voice().lock);
  voice().speaker = {name, also};
}

// Where standard error is passed to the console already (the program as
// started), the console is not told twice.
void tell(std::string_view line) {
  const Speaker who = current_speaker();
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(who.name.size()), who.name.data(),
               static_cast<int>(line.size()), line.data());
  if (who.also != nullptr && !stderr_listened()) who.also(std::string(line).c_str());
}

}  // namespace shell
