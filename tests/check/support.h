// The programs run as a user runs them, each in a fresh process with XDG
// folders of its own: the command line's answers, with what they changed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace check_test {

struct Run {
  int status = -1;
  std::string out, err;
};

// build/PROGRAM (or the program at an absolute path) with `arguments` (each
// one word), in `folder`, with the
// settings ("NAME=value") added to the environment.
Run run_program(const std::string& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder, const std::vector<std::string>& settings = {});

// Every file of `folder` (not of its subfolders) with its text.
std::string snapshot(const std::filesystem::path& folder);

}  // namespace check_test
