#include "macro/variant.h"

#include "macro/programs.h"

namespace macro {

namespace {

const Variant* current = &tovalin4_variant;

}  // namespace

void use_variant(const Variant& chosen) { current = &chosen; }
const Variant& variant() { return *current; }

}  // namespace macro
