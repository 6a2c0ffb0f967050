/*
 * Keeps waiting keys in a ring inside the keypad record; without a record nothing is held or
 * returned.
 */
#include "macro/typeahead.h"

#include "macro/keypad_record.h"

namespace macro {

bool hold_key(os2::USHORT key) {
  KeypadRecord* k = keypad_record();
  if (k == nullptr || k->held_count == typeahead_size) return false;
  // With held_first 30 and four keys held, the new one goes to slot 34 % 32 = 2.
  k->held[(k->held_first + k->held_count++) % typeahead_size] = key;
  return true;
}

bool next_held_key(os2::USHORT& key) {
  KeypadRecord* k = keypad_record();
  if (k == nullptr || k->held_count == 0) return false;
  key = k->held[k->held_first];
  k->held_first = (k->held_first + 1) % typeahead_size;
  --k->held_count;
  return true;
}

void clear_held_keys() {
  if (KeypadRecord* k = keypad_record()) k->held_first = k->held_count = 0;
}

}  // namespace macro
