// How the running program starts itself again with other words: the
// post-edit check runs `SELF --check DIR NAME` in a process of its own (the
// calculator's threads make a fork of this process unsafe). A program is its
// own executable; the key driver adds the program's name after its own.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The words before the options; empty (nothing to run) until set: only a
// real program can be started again, never a test that runs a calculator
// inside it. main_routine sets the program's own executable.
std::vector<std::string> self_command();
void set_self_command(std::vector<std::string> words);
// The running executable (/proc/self/exe).
std::string own_executable();

struct Captured {
  int status = -1;  // -1: it could not start, or did not exit
  std::string out;  // its standard output; standard error is dropped
};

// Runs self_command() and `words`, and waits for it; status -1 at once
// when no self command is set.
Captured run_self(const std::vector<std::string>& words);

}  // namespace shell
