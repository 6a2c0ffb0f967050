#include "bench/quiet_run.h"

#define INCL_RXFUNC
#include <rexxsaa.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace bench {
namespace {

// Copies the text without its terminating zero, since an RXSTRING carries its length. The caller's
// buffer must already have room: "SCIENTIFIC" takes 10 bytes.
APIRET APIENTRY answer(RXSTRING* result, const char* text) {
  const std::size_t length = std::strlen(text);
  std::memcpy(result->strptr, text, length);
  result->strlength = length;
  return 0;
}

APIRET APIENTRY precision(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) { return answer(result, "9"); }
APIRET APIENTRY form(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) { return answer(result, "SCIENTIFIC"); }

// Reorders the caller's vector and must not get an empty one. With 200 times it picks index 100,
// the upper of the two middle values.
double median_of(std::vector<double>& times) {
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

}  // namespace

double quiet_run_us(const std::string& file, std::chrono::microseconds quiet) {
  std::ifstream in(file, std::ios::binary);
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (source.empty()) return -1;  // not there, or not readable
  RexxRegisterFunctionExe("CalcPrecision", reinterpret_cast<RexxFunctionHandler*>(precision));
  RexxRegisterFunctionExe("CalcForm", reinterpret_cast<RexxFunctionHandler*>(form));
  RXSTRING instore[2] = {{source.size(), source.data()}, {0, nullptr}};
  char tokenize_only[] = "//T", two[] = "2", three[] = "3";
  RXSTRING arguments[2];
  // The argument "//T" makes RexxStart tokenize the source into instore[1] without running it.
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
    std::this_thread::sleep_for(quiet);
    char buffer[32];
    // Set up anew each round, because RexxStart overwrites the length with that of the result.
    RXSTRING answer_text{sizeof buffer, buffer};
    const auto start = std::chrono::steady_clock::now();
    const LONG status =
        RexxStart(2, arguments, "PLUS.CAL", instore, "Calculator", RXFUNCTION, nullptr, &rc, &answer_text);
    const auto end = std::chrono::steady_clock::now();
    // 2 + 3 must come back as the single character 5, in the buffer supplied; a changed pointer
    // means the interpreter allocated its own.
    if (status != 0 || answer_text.strptr != buffer || answer_text.strlength != 1 || buffer[0] != '5') return -1;
    times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  RexxFreeMemory(instore[1].strptr);
  return median_of(times);
}

double quiet_handoff_us(std::chrono::microseconds quiet) {
  constexpr int rounds = 200;
  // Round n asks with `asked` = n and is answered with `answered` = n; 0
  // ends the partner.
  std::atomic<int> asked{-1}, answered{-1}, partner_tid{0};
  std::thread partner([&] {
    partner_tid = static_cast<int>(gettid());
    partner_tid.notify_one();
    for (int last = -1;;) {
      asked.wait(last);
      last = asked.load();
      answered = last;
      answered.notify_one();
      if (last == 0) return;
    }
  });
  // The thread id must be known before the first pinning: 0 would name the calling thread instead.
  partner_tid.wait(0);
  // On one processor, as the calculator hands its runs over: across two the
  // round trip pays for waking a sleeping processor, which is not the least.
  int cpu = -1;
  const auto follow = [&] {
    const int now = sched_getcpu();
    if (now == cpu) return true;
    cpu_set_t here;
    CPU_ZERO(&here);
    if (now < 0 || now >= CPU_SETSIZE) return false;
    CPU_SET(now, &here);
    cpu = now;
    return sched_setaffinity(partner_tid, sizeof here, &here) == 0;
  };
  std::vector<double> times;
  int previous = -1;
  for (int n = 1; n <= rounds; ++n) {
    std::this_thread::sleep_for(quiet);
    // The caller may have been moved while it slept: the partner follows.
    if (!follow()) {
      times.clear();
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    asked = n;
    asked.notify_one();
    // Blocks while `answered` still holds the last round's number: -1 in round 1, then 1 in round
    // 2. An answer that arrives before the wait begins is therefore not missed.
    answered.wait(previous);
    previous = n;
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  // Also reached after a failed pinning, so the partner leaves its loop and join() returns.
  asked = 0;
  asked.notify_one();
  partner.join();
  return times.empty() ? -1 : median_of(times);
}

}  // namespace bench
