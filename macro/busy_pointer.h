// The keypad's pointer tells what its keys would meet: the busy pointer
// while a macro edit is open (the keys are refused) and while a run has
// lasted more than 200 ms (the keys wait for it); the usual one otherwise.
#pragma once

namespace macro {

// Shows the pointer the edit and run state calls for; called wherever an
// edit or a run begins or ends.
void show_busy_pointer();

}  // namespace macro
