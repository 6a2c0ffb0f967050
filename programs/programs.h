// The four calculators in one table, for the code that runs any of them by
// name (the key driver, the tests). The scripts that name them (./dev,
// CMakeLists.txt, desktop/, tests/install, tests/e2e) keep their own lists;
// tests/keyboard/program_list_test.cpp checks that those agree with this one.
#pragma once

#include <array>
#include <string_view>

#include "console/programs.h"
#include "integer/programs.h"
#include "macro/programs.h"

namespace programs {

inline const std::array<const shell::Program*, 4>& all() {
  static const std::array<const shell::Program*, 4> table{
      &integer::tovalin_program, &integer::tovalin2_program, &macro::tovalin4_program,
      &console::tovalin6_program};
  return table;
}

// nullptr for a name that is none of them.
inline const shell::Program* find(std::string_view name) {
  for (const shell::Program* program : all())
    if (program->name == name) return program;
  return nullptr;
}

}  // namespace programs
