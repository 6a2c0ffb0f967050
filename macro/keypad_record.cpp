#include "macro/keypad_record.h"

#include <memory>

namespace macro {

namespace {

// The one owner of the open keypad's record: calculator.cpp makes and drops it.
std::unique_ptr<KeypadRecord> open_record;

}  // namespace

KeypadRecord* keypad_record() { return open_record.get(); }

void make_keypad_record(os2::HWND calculator) {
  open_record = std::make_unique<KeypadRecord>();
  open_record->calculator = calculator;
}

void drop_keypad_record(os2::HWND calculator) {
  if (open_record != nullptr && open_record->calculator == calculator) open_record.reset();
}

}  // namespace macro
