// A line of the program's own in the console, among the macros' output.
#include <string>

#include "platform/rexxio/channel.h"
#include "platform/rexxio/rexxio.h"

namespace rexxio {

bool say(std::string_view line) { return detail::channel().write(line); }

}  // namespace rexxio
