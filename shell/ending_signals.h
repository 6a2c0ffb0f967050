// SIGTERM, SIGHUP and SIGINT (a logout, the window manager's kill, Ctrl+C in
// the terminal) end the program as they would by default, but only after
// what it has pending is written: the hooks of at_fatal (fatal.h), run on a
// thread of their own, never inside the handler.
#pragma once

namespace shell {

// Once, before any other thread starts (the interpreter's threads keep the
// handlers in force when they start: platform/rexx/thread_setup.h).
void end_cleanly_on_signals();

}  // namespace shell
