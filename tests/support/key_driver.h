// The key driver (build/tovalin-keys) run in a child process as a user would
// run a program: in a folder of the test's, with the keys on its command
// line, its standard output and standard error kept apart.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The driver ctest names in TOVALIN_KEYS, else the one in the build tree.
const char* key_driver();

struct DriverOptions {
  std::vector<std::string> settings;  // "NAME=value", added to the environment
  std::string input;                  // its standard input
  // As the user nobody when this process is root, for whom every file is
  // readable; the folder is opened to everyone for it.
  bool unprivileged = false;
  bool errors_in_output = false;  // standard error goes to the output, in order
};

// One "KEY<TAB>DISPLAY<TAB>ok|alarm" line of the output.
struct DriverLine {
  std::string key, display, sound;
};

struct DriverRun {
  int status = -1;  // the exit status; -1 when it did not exit (killed, or hung and stopped)
  std::string output;
  std::vector<DriverLine> lines;    // the key lines of the output
  std::vector<std::string> errors;  // the lines of standard error
  // The displays after the start and each key, blank-separated, "!" marking
  // an alarm: "0 2 2 3 5".
  std::string displays() const;
};

// Runs the driver with `program` and `keys` in `folder`. A run that has not
// ended after two minutes counts as hung and is killed, so that a hang fails
// the test instead of stopping the whole run.
DriverRun run_key_driver(const std::filesystem::path& folder, std::string_view program,
                         const std::vector<std::string>& keys, const DriverOptions& options = {});
// The same with the keys blank-separated in one text.
DriverRun run_key_driver(const std::filesystem::path& folder, std::string_view program, std::string_view keys,
                         const DriverOptions& options = {});

// The lines of `text`.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace test_support
