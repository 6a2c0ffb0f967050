// The interpreter's own calls, one thin function each, in our types. Only
// regina.cpp includes the interpreter's header; everything else in
// platform/rexx calls these. None of them prepares the calling thread: that
// is thread_setup.h's job, done by the os2:: entry points before they call.
#pragma once

#include "platform/rexx/rexx.h"

namespace rexx::regina {

os2::APIRET start(os2::LONG argc, os2::PRXSTRING argv, os2::PCSZ name, os2::PRXSTRING instore,
                  os2::PCSZ environment, os2::LONG call_type, os2::PRXSYSEXIT exits, os2::SHORT* return_code,
                  os2::PRXSTRING result);

os2::APIRET register_subcom(os2::PCSZ name, os2::RexxSubcomHandler* handler, os2::UCHAR* user_area);
os2::APIRET deregister_subcom(os2::PCSZ name, os2::PCSZ module);
os2::APIRET register_function(os2::PCSZ name, os2::RexxFunctionHandler* handler);
os2::APIRET deregister_function(os2::PCSZ name);
os2::APIRET register_exit(os2::PCSZ name, os2::RexxExitHandler* handler, os2::UCHAR* user_area);
os2::APIRET deregister_exit(os2::PCSZ name, os2::PCSZ module);
os2::APIRET variable_pool(os2::PSHVBLOCK request);

os2::PVOID allocate(os2::ULONG size);
os2::APIRET free_memory(os2::PVOID storage);

// The cheapest call that sets up the calling thread's interpreter (and with
// it the interpreter's signal handlers).
void set_up_thread();
// Ends the calling thread's interpreter with everything it kept, its
// registrations too; the next call sets up a new one.
void end_thread();

}  // namespace rexx::regina
