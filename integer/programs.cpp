/*
 * Ties each program's name to its resources and window procedure; the header's extern gives these
 * constants external linkage.
 */
#include "integer/programs.h"

#include "integer/calculator.h"
#include "resources/resources.h"

namespace integer {

const shell::Program tovalin_program{"tovalin", &resources::tovalin, tovalin::CALCULATOR};
const shell::Program tovalin2_program{"tovalin2", &resources::tovalin2, tovalin2::CALCULATOR};

}  // namespace integer
