#include "bench/quiet_run.h"

#define INCL_RXFUNC
#include <rexxsaa.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace bench {
namespace {

APIRET APIENTRY answer(RXSTRING* result, const char* text) {
  const std::size_t length = std::strlen(text);
  std::memcpy(result->strptr, text, length);
  result->strlength = length;
  return 0;
}

APIRET APIENTRY precision(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) { return answer(result, "9"); }
APIRET APIENTRY form(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) { return answer(result, "SCIENTIFIC"); }

}  // namespace

double quiet_run_us(const std::string& file, int quiet_ms) {
  std::ifstream in(file, std::ios::binary);
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (source.empty()) return -1;  // not there, or not readable
  RexxRegisterFunctionExe("CalcPrecision", reinterpret_cast<RexxFunctionHandler*>(precision));
  RexxRegisterFunctionExe("CalcForm", reinterpret_cast<RexxFunctionHandler*>(form));
  RXSTRING instore[2] = {{source.size(), source.data()}, {0, nullptr}};
  char tokenize_only[] = "//T", two[] = "2", three[] = "3";
  RXSTRING arguments[2];
  MAKERXSTRING(arguments[0], tokenize_only, 3);
  SHORT rc = 0;
  RXSTRING result{0, nullptr};
  // Tokenized once, as the calculator does; then only the image runs.
  if (RexxStart(1, arguments, "PLUS.CAL", instore, "Calculator", RXCOMMAND, nullptr, &rc, &result) != 0 ||
      instore[1].strptr == nullptr)
    return -1;
  MAKERXSTRING(arguments[0], two, 1);
  MAKERXSTRING(arguments[1], three, 1);
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(quiet_ms));
    char buffer[32];
    RXSTRING answer_text{sizeof buffer, buffer};
    const auto start = std::chrono::steady_clock::now();
    const LONG status =
        RexxStart(2, arguments, "PLUS.CAL", instore, "Calculator", RXFUNCTION, nullptr, &rc, &answer_text);
    const auto end = std::chrono::steady_clock::now();
    if (status != 0 || answer_text.strptr != buffer || answer_text.strlength != 1 || buffer[0] != '5') return -1;
    times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  RexxFreeMemory(instore[1].strptr);
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

}  // namespace bench
