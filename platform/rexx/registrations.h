// Subcommand environments, external functions and exits reach runs on every
// thread. The interpreter keeps registrations per thread, so each one made
// (or dropped) is remembered here and repeated on every other thread before
// that thread's next call into the interpreter. Names compare without regard
// to case, as the interpreter compares them.
#pragma once

#include "platform/rexx/rexx.h"

namespace rexx::registrations {

enum class Kind { subcom, function, exit };

// Registers on the calling thread and, when the interpreter accepts it, for
// every thread. Returns the interpreter's answer (a second registration of a
// name is refused and keeps the first).
os2::APIRET add(Kind kind, os2::PCSZ name, void* handler, const os2::UCHAR* user_area);
os2::APIRET remove(Kind kind, os2::PCSZ name, os2::PCSZ module);

// Cheap when nothing changed since the calling thread's last call.
void bring_thread_up_to_date();
// The calling thread's interpreter was ended: it holds nothing now, and the
// next bring_thread_up_to_date makes every registration again.
void forget_thread();

}  // namespace rexx::registrations
