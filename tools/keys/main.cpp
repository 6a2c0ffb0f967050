// tovalin-keys PROGRAM [--set NAME] KEY...: see driver.h.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "shell/command_line.h"
#include "shell/headless_drive.h"
#include "shell/self_command.h"
#include "tools/keys/driver.h"
#include "tools/keys/shipped_macros.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tovalin-keys PROGRAM [--set NAME] KEY...\n");
    return 2;
  }
  const shell::Program* program = keys::find_program(argv[1]);
  if (program == nullptr) {
    std::fprintf(stderr, "tovalin-keys: unknown program '%s' (tovalin, tovalin2, tovalin4, tovalin6)\n",
                 argv[1]);
    return 2;
  }
  std::vector<std::string_view> keys(argv + 2, argv + argc);
  // The post-edit check starts the program again with --check: here that is
  // the driver with the program's name.
  keys::name_shipped_folder();
  shell::set_self_command({shell::own_executable(), argv[1]});
  // --set NAME picks the key set as the program's own option does (TOVALIN_SET
  // does too), and the keys follow; a program without key sets refuses it as
  // the program would.
  if (keys.size() >= 2 && keys.front() == "--set") {
    const std::string_view option[] = {keys[0], keys[1]};
    if (const auto refused = shell::run_command_line(*program, option)) return *refused;
    keys.erase(keys.begin(), keys.begin() + 2);
  }
  if (!keys.empty() && keys.front().starts_with("--")) return shell::run_command_line(*program, keys).value_or(0);
  keys::ShippedMacros shipped;
  if (!shipped.enter_if_missing(program->name, keys::macro_suffix(*program))) return 1;
  const int status = shell::drive(*program, keys, stdout);
  // For tests of memory: the largest resident size this process reached.
  // Measured here, since a parent's count can include the test's own.
  if (std::getenv("TOVALIN_KEYS_PEAK") != nullptr) {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "tovalin-keys: peak %ld KiB\n", usage.ru_maxrss);
  }
  return status;
}
