// Where a test process keeps what the calculators keep between runs
// (XDG_STATE_HOME): never the user's own folder, and never one that another
// test shares, so that no test sees the registers another one stored.
//
// Linked into every test binary: at its start the process gets a state root
// of its own, removed when it ends, and each test, as it starts, a fresh
// XDG_STATE_HOME under it for the keypads it runs in process.
#pragma once

#include <string>

namespace test_support {

// A new, empty folder under this process's state root, for one spawned
// program (set it as its XDG_STATE_HOME); it goes with the root. With
// `open_to_all` any user may write in it (for a program run as nobody).
std::string fresh_state_home(bool open_to_all = false);
// "XDG_STATE_HOME=" and a fresh_state_home(), for a spawned program's environment.
std::string fresh_state_setting(bool open_to_all = false);
// Sets a fresh_state_home() as this process's XDG_STATE_HOME: for a keypad
// in process that must not see what an earlier one of the same test kept.
void use_fresh_state_home();

}  // namespace test_support
