#include "macro/variant.h"

#include "macro/programs.h"
#include "shell/tell.h"

namespace macro {

namespace {

// Process-wide: which program this is, chosen once before the keypad is made
// and read on the runner thread too (the exits and hooks of every run).
const Variant* current = &tovalin4_variant;

}  // namespace

void use_variant(const Variant& chosen) {
  current = &chosen;
  shell::speak_as(chosen.name, chosen.say);
}
const Variant& variant() { return *current; }

}  // namespace macro
