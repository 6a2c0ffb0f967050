// The runner's two posts to the console window around each run: which thread
// starts a run, and that it has ended. Each is repeated until the console
// takes it, but not once the console window is gone (the program closing
// while a macro still runs), which no retry could change.
#pragma once

namespace console {

void post_run_start();  // on the runner, after its wake-up
void post_run_end();    // on the runner, as soon as RexxStart has returned

}  // namespace console
