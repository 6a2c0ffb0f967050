// What every thread needs before it calls into the interpreter, done once per
// thread (and the registrations again whenever they changed): the options that
// keep unknown function names from starting shell commands, the program's own
// signal handlers kept over the interpreter's, and the registrations made on
// other threads.
#pragma once

namespace rexx {

void prepare_thread();

}  // namespace rexx
