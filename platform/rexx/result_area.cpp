/*
 * Lends the caller's buffer to successive runs and frees a result left outside it.
 */
#include "platform/rexx/result_area.h"

namespace rexx {

os2::PRXSTRING ResultArea::offer() {
  release();
  rx_ = {buffer_.size(), buffer_.data()};
  return &rx_;
}

std::string_view ResultArea::text() const {
  return has_value() ? std::string_view(rx_.strptr, rx_.strlength) : std::string_view();
}

void ResultArea::release() {
  if (rx_.strptr != nullptr && !in_place()) os2::RexxFreeMemory(rx_.strptr);
  // Cleared so that a second release frees nothing twice.
  rx_ = {};
}

}  // namespace rexx
