// Where a test process keeps what the calculators keep between runs
// (XDG_STATE_HOME): never the user's own folder, and never one that another
// test shares, so that no test sees the registers another one stored.
//
// Linked into every test binary: at its start the process gets a state root
// of its own, removed when it ends, and each test, as it starts, a fresh
// XDG_STATE_HOME under it; every program a test starts through the harness
// gets one of its own besides (environment.h).
#pragma once

#include <string>

namespace test_support {

// A new, empty folder under this process's state root, for one spawned
// program (set it as its XDG_STATE_HOME); it goes with the root. With
// `open_to_all` any user may write in it (for a program run as nobody).
std::string fresh_state_home(bool open_to_all = false);
// "XDG_STATE_HOME=" and a fresh_state_home(), for a spawned program's environment.
std::string fresh_state_setting(bool open_to_all = false);

}  // namespace test_support
