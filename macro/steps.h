// The tape lines of tovalin4 and tovalin6 (shell/tape.h), in the words of
// the keys: a run's step is begun when it is queued, with the texts it runs
// on, and written when its completion has the result:
//   2 + 3 = 5          an operator ("3 x = 9": nothing typed after it)
//   P1 2 = 1.41421356  a program key on the number shown
//   5 MS 01            a memory key with its register; MR 01 = 5
//   9 / 0 = Error      a failed step, with the reason when one is known
//   50 P, Engineering  a change of precision or form
// Every text as the calculator holds it whole, every digit a macro told.
// Main thread only.
#pragma once

#include <string_view>

#include "platform/pm/pm.h"

namespace macro {

void begin_operator_step(os2::USHORT key, std::string_view left, std::string_view right);
void begin_program_step(os2::USHORT key, std::string_view operand);
// `with_value` for the keys that take the shown number (MS, M+, M-).
void begin_memory_step(os2::USHORT key, bool with_value, std::string_view value,
                       std::string_view register_number);
// The result of the step begun last; `reason` empty when none is known.
void end_step(std::string_view result, std::string_view reason);
// The memory steps but MR have no result of their own: `failed` says whether
// the macro answered "Error".
void end_memory_step(bool failed, std::string_view result, std::string_view reason);

void precision_step(std::string_view precision);
void form_step(std::string_view form);

}  // namespace macro
