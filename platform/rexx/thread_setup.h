// What every thread needs before it calls into the interpreter, done once per
// thread (and the registrations again whenever they changed): the options that
// keep unknown function names from starting shell commands, the program's own
// signal handlers kept over the interpreter's, and the registrations made on
// other threads.
#pragma once

#include <string>
#include <string_view>

namespace rexx {

void prepare_thread();
// Whether the calling thread has set up its interpreter (prepare_thread).
bool thread_prepared();

// Called after every run the thread starts that is not nested in another:
// the interpreter keeps a few hundred bytes for good with every run, so every
// so many runs the thread's interpreter is ended and the next run starts a
// new one (about 0.1 ms, with the registrations made again), which keeps a
// program that runs macros for days at the size it had after its first ones.
void run_ended_on_thread();
// Ends the calling thread's interpreter at once and gives its memory back;
// the next run starts a new one. Only between runs.
void renew_thread_interpreter();
// The same, only while no other thread has an interpreter; false, changing
// nothing, when one has. The interpreter's clean-up on one thread has been
// seen to end another thread's interpreter as well, whose next run then
// starts a new one without the registrations and takes the program's signals.
// Also false while a run is in progress on the calling thread.
bool renew_thread_interpreter_if_alone();
// A run started on the calling thread has not ended yet (start.cpp).
bool run_in_progress();

// The interpreter options to run with: the user's REGINA_OPTIONS, with
// NOEXT_COMMANDS_AS_FUNCS last (the interpreter takes the last of
// conflicting options), so that an unknown function name never becomes a
// shell command.
std::string options_with_no_commands_as_functions(std::string_view user_options);

}  // namespace rexx
