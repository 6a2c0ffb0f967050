/*
 * Tests put their macros in a Folder, which drive() hands to the key driver, whereas Keypad and
 * InFolder act on this process itself.
 */
#include "tests/faults/support.h"

#include "platform/pm/headless.h"
#include "tests/support/key_driver.h"

namespace faults {

namespace fs = std::filesystem;
using namespace os2;

Folder::Folder() : WorkFolder("tovalin-faults", Place::aside) {
  copy_from(TOVALIN_SOURCE_DIR "/macros", ".CAL");
}

std::string Folder::script(std::string_view name, std::string_view body) const {
  // A body of "exit 1" becomes "#!/bin/sh\nexit 1\n".
  return write_program(name, "#!/bin/sh\n" + std::string(body) + "\n").string();
}

Driven drive(const Folder& folder, std::string_view keys, const std::vector<std::string>& settings,
             bool unprivileged) {
  test_support::DriverOptions options;
  options.settings = settings;
  options.unprivileged = unprivileged;
  const test_support::DriverRun run = test_support::run_key_driver(folder.path(), "tovalin4", keys, options);
  return {run.status, run.displays(), run.errors};
}

int lines_with(const std::vector<std::string>& errors, std::string_view text) {
  int count = 0;
  // The comparison adds 0 or 1, so a line holding the text twice counts once.
  for (const std::string& line : errors) count += line.find(text) != std::string::npos;
  return count;
}

void Keypad::escape() { pm::type_key(frame(), KC_VIRTUALKEY | KC_CHAR, 0x1b, VK_ESC); }

// The old directory must be saved before the body changes it.
InFolder::InFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
// InFolder is Keypad's first base, so this runs after RunningProgram is destroyed.
InFolder::~InFolder() { fs::current_path(previous_); }

}  // namespace faults
