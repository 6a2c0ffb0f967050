// tovalin6's steps in the main routine: its process id first of all; the
// console window and the "PMREXXINIT" exit once the message queue exists;
// both gone again after the message loop.
#pragma once

namespace console {

void before_initialize();
void after_queue();
void after_loop();
// Opens the console again when it was closed (the H key with nothing to
// halt, a PULL with the console closed); main thread.
void open_console();

}  // namespace console
