// One run's result, owned. The interpreter puts a result in the caller's
// buffer only when the result and the NUL it always adds fit; a longer result
// comes back in storage of its own, which must be freed with RexxFreeMemory.
// A ResultArea offers the whole buffer (N characters wanted in place: a buffer
// of N + 1), hands out the RXSTRING for RexxStart, and frees what the
// interpreter allocated, so no caller leaks it or writes past its buffer.
//
//   char digits[21];                       // 20 characters and the NUL
//   rexx::ResultArea result(digits);
//   RexxStart(..., result.offer());
//   if (result.has_value()) use(result.text());
#pragma once

#include <span>
#include <string_view>

#include "platform/rexx/rexx.h"

namespace rexx {

class ResultArea {
 public:
  explicit ResultArea(std::span<char> buffer) : buffer_(buffer) {}
  ~ResultArea() { release(); }
  ResultArea(const ResultArea&) = delete;
  ResultArea& operator=(const ResultArea&) = delete;

  // The RXSTRING to give RexxStart, set again for this run: pointer and
  // length of the whole buffer. Frees what an earlier run left.
  os2::PRXSTRING offer();

  // False after a run that returned no value, or failed.
  bool has_value() const { return rx_.strptr != nullptr; }
  // True when the value is in the caller's buffer (then NUL-terminated there).
  bool in_place() const { return rx_.strptr == buffer_.data(); }
  // The value, wherever it is; empty when there is none.
  std::string_view text() const;
  // The result as the interpreter left it, for a judge of the run.
  const os2::RXSTRING& left() const { return rx_; }

 private:
  void release();
  std::span<char> buffer_;
  os2::RXSTRING rx_{};
};

}  // namespace rexx
