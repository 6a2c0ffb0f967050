// Runs of in-storage macros through the real interpreter, for the tests.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rexx/rexx.h"

namespace rexx_test {

struct Outcome {
  long rc = 0;             // RexxStart's value, as the signed number it is
  bool has_value = false;  // the result pointer was not NULL
  std::string value;
  short return_code = 0;  // not compared
  bool operator==(const Outcome& o) const {
    return rc == o.rc && has_value == o.has_value && value == o.value;
  }
};

inline void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "rc " << o.rc << (o.has_value ? " value '" + o.value + "'" : " no value");
}

inline Outcome no_value(long rc = 0) { return {rc, false, "", 0}; }
inline Outcome value(std::string v) { return {0, true, std::move(v), 0}; }

// Runs `source` as a function from storage, then frees its image.
inline Outcome run(std::string_view source, const std::vector<std::string>& args = {},
                   os2::PCSZ environment = nullptr, os2::PRXSYSEXIT exits = nullptr) {
  std::string text(source);
  os2::RXSTRING pair[2] = {{text.size(), text.data()}, {0, nullptr}};
  std::vector<os2::RXSTRING> argv;
  for (const auto& a : args) argv.push_back({a.size(), const_cast<char*>(a.data())});
  char buffer[256];
  os2::RXSTRING result{sizeof buffer, buffer};
  Outcome out;
  out.rc =
      static_cast<long>(os2::RexxStart(static_cast<os2::LONG>(argv.size()), argv.data(), "TEST.CAL", pair,
                                       environment, os2::RXFUNCTION, exits, &out.return_code, &result));
  out.has_value = result.strptr != nullptr;
  if (out.has_value) out.value.assign(result.strptr, result.strlength);
  if (out.has_value && result.strptr != buffer) os2::RexxFreeMemory(result.strptr);
  if (pair[1].strptr != nullptr) os2::RexxFreeMemory(pair[1].strptr);
  if (!out.has_value) out.return_code = 0;
  return out;
}

}  // namespace rexx_test
