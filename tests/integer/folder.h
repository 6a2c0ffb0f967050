// A temporary folder that is the current directory while it lives, for the
// REXX programs the calculator finds by bare file name.
#pragma once

#include "tests/support/work_folder.h"

namespace integer_test {

class Folder : public test_support::WorkFolder {
 public:
  Folder() : WorkFolder("tovalin-integer") {}
};

}  // namespace integer_test
