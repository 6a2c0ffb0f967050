// Everything the calculators write behind the keys' backs (the tape, and
// tovalin4's and tovalin6's state file) written out now, on the calling
// thread: for a signal's last words and the like. Not from inside a signal
// handler: it takes locks and writes files.
#pragma once

namespace shell {

// A writer of its own registers how to write what it holds; each once.
void at_flush(void (*hook)());

// The tape, then every hook in the order registered.
void flush_everything();

}  // namespace shell
