#include "macro/typeahead.h"

#include <array>

namespace macro {

namespace {

std::array<os2::USHORT, typeahead_size> held;
int first = 0;
int count = 0;

}  // namespace

bool hold_key(os2::USHORT key) {
  if (count == typeahead_size) return false;
  held[(first + count++) % typeahead_size] = key;
  return true;
}

bool next_held_key(os2::USHORT& key) {
  if (count == 0) return false;
  key = held[first];
  first = (first + 1) % typeahead_size;
  --count;
  return true;
}

void clear_held_keys() { first = count = 0; }

}  // namespace macro
