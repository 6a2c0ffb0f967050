// The commands a macro starts (ADDRESS SYSTEM, COMMAND, PATH: the
// interpreter forks and waits for them itself) each run in a process group
// of their own, so that none outlives what it belongs to: a halt of the run
// ends them (the interpreter waits in waitpid, where no halt reaches it, and
// a command of hours would hold the run for hours), and so do the end of the
// program and a signal that ends it. A fork hook puts the interpreter's
// child in its own group and tells this module its id. (Programs the
// calculators start themselves, the editor, are not commands of a macro:
// a terminal editor must stay in the terminal's foreground group.)
#pragma once

#include <string_view>

namespace rexx::command_groups {

// Once, before the first run (thread_setup.cpp).
void watch_forks();

// Where the commands' output goes, line by line, instead of the program's
// standard output and error (tovalin6: its console); nullptr: there. Set
// before the first run. A command has ended for the macro only once all it
// and what it started wrote has been handed to the sink (they have closed
// their ends of the output), so its lines come before the macro's next ones
// and before the run's end.
void send_output_to(void (*sink)(std::string_view line));

// Ends every command group still running: SIGTERM, and SIGKILL a moment
// later to one that is still there; SIGKILL at once `at_once` (the program
// ends). Only groups whose leader is still a child of this process (not yet
// waited for, so its id is not reused). At the process's exit it is called
// by itself; a program adds it to its fatal hooks (shell/fatal.h).
void end_all(bool at_once = false);
// The same, at once, for the fatal hooks.
void end_all_now();

}  // namespace rexx::command_groups
