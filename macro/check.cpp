/*
 * Checks macro files by running the examples written in them and comparing what the display shows
 * with what each example wants. run_check settles the folder and the names first, and refuses bad
 * input with status 2 before any macro is run. It then hands the names one at a time to
 * check_macro, which reads the file, runs its examples in order and returns a verdict with its
 * lines ready to print. run_check prints those lines, counts the verdicts and turns the counts
 * into the exit status.
 */
#include "macro/check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "macro/macro_table.h"
#include "shell/shipped_macros.h"
#include "shell/example_run.h"
#include "shell/examples.h"
#include "shell/macro_folder.h"

namespace macro {
namespace {

namespace fs = std::filesystem;

// The interpreter's words are enough to find the fault; a few lines at most.
constexpr std::size_t said_lines = 4;
// A macro file is at most this big (macro_table.h reads no larger one).
constexpr std::uintmax_t largest_macro = 16u << 20;

// How long one example may run: a macro that loops must not stop the check.
// TOVALIN_CHECK_SECONDS changes it (a slow machine, a test of the limit).
int example_limit() {
  const char* setting = std::getenv("TOVALIN_CHECK_SECONDS");
  const int seconds = setting != nullptr ? std::atoi(setting) : 0;
  // atoi gives 0 for text that is no number, so unset, "abc", "0" and "-5" all end at 30 seconds,
  // as does "4000"; "3600" is still taken.
  return seconds > 0 && seconds <= 3600 ? seconds : 30;
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

MacroVerdict check_macro(const shell::Program& program, const fs::path& folder, std::string_view name,
                         const fs::path& base) {
  MacroVerdict verdict;
  verdict.name = name;
  const fs::path file = folder / name;
  std::error_code error;
  const auto status = fs::status(file, error);
  if (!fs::exists(status)) {
    verdict.failed = true;
    verdict.lines.push_back(verdict.name + ": failed: the file is missing");
    return verdict;
  }
  // When the size cannot be read, file_size returns the largest uintmax_t, so such a file is
  // refused here too.
  if (!fs::is_regular_file(status) || fs::file_size(file, error) > largest_macro) {
    verdict.failed = true;
    verdict.lines.push_back(verdict.name + ": failed: not a macro file (a folder, a device or too big)");
    return verdict;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    verdict.failed = true;
    verdict.lines.push_back(verdict.name + ": failed: it cannot be read");
    return verdict;
  }
  const std::vector<shell::Example> examples = shell::parse_examples(text.str());
  // A macro without examples has neither failed nor passed; run_check leaves it out of both
  // counts.
  verdict.has_examples = !examples.empty();
  if (examples.empty()) {
    verdict.lines.push_back(verdict.name + ": no examples");
    return verdict;
  }
  std::vector<std::string> why;
  for (const shell::Example& example : examples) {
    const std::string where = "  line " + std::to_string(example.line) + ": " + in_quotes(example.text);
    // A malformed example is never run, yet its line in `why` fails the macro.
    if (!example.malformed.empty()) {
      why.push_back(where + " is no example: " + example.malformed);
      continue;
    }
    const shell::ExampleOutcome outcome = shell::run_example(program, folder, example.keys, example_limit(), base);
    if (!outcome.ran) {
      why.push_back(where + ": " + outcome.trouble);
    } else if (outcome.display != example.display) {
      why.push_back(where + ": the display shows " + in_quotes(outcome.display) + ", wanted " +
                    in_quotes(example.display));
    } else {
      continue;
    }
    // What the calculator said of this macro: the lines that name it, and
    // the interpreter's lines that go on from them.
    std::size_t said = 0;
    bool going_on = false;
    for (const std::string& line : outcome.errors) {
      // A line "Error ..." counts only directly after a line that names the macro or after another
      // such "Error " line; any other line ends the sequence.
      going_on = line.find(verdict.name) != std::string::npos || (going_on && line.starts_with("Error "));
      if (going_on && said++ < said_lines) why.push_back("    " + line);
    }
  }
  // Each failed example has left at least one line in `why`, so an empty list means that all
  // passed.
  verdict.failed = !why.empty();
  verdict.lines.push_back(verdict.name + (verdict.failed ? ": failed" : ": passed") + " (" +
                          std::to_string(examples.size()) + (examples.size() == 1 ? " example)" : " examples)"));
  verdict.lines.insert(verdict.lines.end(), why.begin(), why.end());
  return verdict;
}

std::optional<int> run_check(const shell::Program& program, std::span<const std::string_view> words) {
  const std::string me = std::string(program.name) + ": --check";
  fs::path folder;
  if (!words.empty()) {
    folder = fs::path(words.front());
  } else if (const auto user = shell::user_macro_folder()) {
    folder = *user;
  } else {
    std::fprintf(stderr, "%s: neither XDG_DATA_HOME nor HOME is set: name the folder\n", me.c_str());
    return 2;
  }
  std::error_code error;
  // The set test below looks at parent folders, which a bare relative name such as "blue" would
  // not have.
  folder = fs::absolute(folder, error);
  if (error || !fs::is_directory(folder, error)) {
    std::fprintf(stderr, "%s: %s is not a folder\n", me.c_str(), folder.c_str());
    return 2;
  }
  std::vector<std::string> names;
  // The first word is the folder, so names start at index 1; they must match the table exactly.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const auto known = std::find(macro_names.begin(), macro_names.end(), words[i]);
    if (known == macro_names.end()) {
      std::fprintf(stderr, "%s: %.*s is none of the macro files\n", me.c_str(), static_cast<int>(words[i].size()),
                   words[i].data());
      return 2;
    }
    names.emplace_back(words[i]);
  }
  // A key set's folder (MACROS/sets/NAME) is checked laid over the macros of
  // the folder it lies in; only the files it holds are checked.
  fs::path base;
  // For /m/sets/blue this is /m, which becomes the base only if it holds the first macro of the
  // table.
  const fs::path around = folder.parent_path().parent_path();
  if (folder.parent_path().filename() == "sets" && fs::exists(around / macro_names[0], error)) {
    base = around;
    if (names.empty())
      for (const char* n : macro_names)
        if (fs::exists(folder / n, error)) names.emplace_back(n);
  }
  if (names.empty()) names.assign(macro_names.begin(), macro_names.end());
  // Done before the first check, so that the examples are read after the update; a set's folder is
  // left as it is.
  if (base.empty()) shell::update_from_shipped(program.name, folder);
  int passed = 0, failed = 0;
  for (const std::string& name : names) {
    const MacroVerdict verdict = check_macro(program, folder, name, base);
    for (const std::string& line : verdict.lines) std::printf("%s\n", line.c_str());
    // Each verdict appears as soon as it is known, even when the output goes to a pipe.
    std::fflush(stdout);
    if (verdict.failed) ++failed;
    else if (verdict.has_examples) ++passed;
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace macro
