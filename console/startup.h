// tovalin6's steps in the main routine: its process id first of all; the
// console window and the "PMREXXINIT" exit once the message queue exists;
// both gone again after the message loop.
#pragma once

namespace console {

void before_initialize();
void after_queue();
void after_loop();

}  // namespace console
