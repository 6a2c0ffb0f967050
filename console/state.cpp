#include "console/state.h"

namespace console {

ConsoleState console_state;

}  // namespace console
