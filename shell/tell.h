// The one way a program tells the user something about itself (a macro
// that cannot be read, a run that failed, a program key's result out of
// range): a line on standard error, "PROGRAM: LINE", which the log keeps
// (log.h); tovalin6 shows it in its console as well.
#pragma once

#include <string_view>

namespace shell {

// Who speaks from now on: the name that starts each line and, for a line
// that nothing passes on from standard error, where it goes as well (the
// console; nullptr: nowhere). start_program names the program; the macro
// programs name theirs again with their console when they choose their
// variant. Main thread, before the threads that tell are started.
void speak_as(std::string_view name, void (*also)(const char* line) = nullptr);

// Any thread.
void tell(std::string_view line);

}  // namespace shell
