// Every so many runs a thread's interpreter is ended and a new one started
// (the interpreter keeps a little memory per run for good). Across those
// renewals the registrations still reach the runs, results in interpreter
// storage stay valid, a tokenized image made before still runs, and a run
// nested in a handler never sees its interpreter ended under it. An
// interpreter ended for its memory alone waits until no other thread has one.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/rexx/rexx.h"
#include "platform/rexx/thread_setup.h"
#include "tests/rexx/support.h"

using namespace os2;

namespace {

constexpr int runs = 2600;  // past two renewals

RXSTRING g_inner[2];

// "inner" runs a tokenized macro nested on this thread; anything else answers "ok".
APIRET fresh_env(PRXSTRING command, USHORT* flags, PRXSTRING result) {
  *flags = RXSUBCOM_OK;
  std::string answer = "ok";
  if (std::string_view(command->strptr, command->strlength) == "inner") {
    char buffer[32];
    RXSTRING inner{sizeof buffer, buffer};
    SHORT rc = 0;
    RexxStart(0, nullptr, "INNER.CAL", g_inner, nullptr, RXFUNCTION, nullptr, &rc, &inner);
    answer.assign(inner.strptr != nullptr ? inner.strptr : "none",
                  inner.strptr != nullptr ? inner.strlength : 4);
  }
  std::memcpy(result->strptr, answer.data(), answer.size());
  result->strlength = answer.size();
  return 0;
}

APIRET fresh_twice(PCSZ, ULONG argc, PRXSTRING argv, PCSZ, PRXSTRING result) {
  if (argc != 1) return 40;
  const std::string text = std::to_string(2 * std::stol(std::string(argv[0].strptr, argv[0].strlength)));
  std::memcpy(result->strptr, text.data(), text.size());
  result->strlength = text.size();
  return 0;
}

// Runs `count` times on the calling thread; each run calls the function,
// the environment, a nested run, and returns a result too long for the
// offered buffer. Gives the first mismatch, or "".
std::string run_many(int count) {
  std::string source =
      "parse arg n\naddress FRESHENV 'inner'\nif rc \\== 'in' then return 'nested run gave' rc\n"
      "address FRESHENV 'plain'\nreturn FreshTwice(n) || copies('z', 300) || rc\n";
  RXSTRING pair[2] = {{source.size(), source.data()}, {0, nullptr}};
  std::string failure;
  for (int i = 0; i < count && failure.empty(); ++i) {
    std::string n = std::to_string(i);
    RXSTRING argument{n.size(), n.data()};
    char buffer[16];
    RXSTRING result{sizeof buffer, buffer};
    SHORT rc = 0;
    const auto start = static_cast<long>(
        RexxStart(1, &argument, "FRESH.CAL", pair, nullptr, RXFUNCTION, nullptr, &rc, &result));
    const std::string expected = std::to_string(2 * i) + std::string(300, 'z') + "ok";
    const std::string got =
        result.strptr != nullptr ? std::string(result.strptr, result.strlength) : "(none)";
    if (start != 0 || got != expected)
      failure = "run " + n + ": rc " + std::to_string(start) + ", " + got.substr(0, 40);
    if (result.strptr != nullptr && result.strptr != buffer) RexxFreeMemory(result.strptr);
  }
  if (pair[1].strptr != nullptr) RexxFreeMemory(pair[1].strptr);
  return failure;
}

class FreshInterpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RexxRegisterSubcomExe("FRESHENV", fresh_env, nullptr), 0u);
    ASSERT_EQ(RexxRegisterFunctionExe("FreshTwice", fresh_twice), 0u);
    static std::string inner = "return 'in'";
    g_inner[0] = {inner.size(), inner.data()};
    g_inner[1] = {0, nullptr};
    ASSERT_EQ(tokenize_macro("INNER.CAL", g_inner), 0u);
  }
  void TearDown() override {
    RexxDeregisterSubcom("FRESHENV", nullptr);
    RexxDeregisterFunction("FreshTwice");
    if (g_inner[1].strptr != nullptr) RexxFreeMemory(g_inner[1].strptr);
  }
};

TEST_F(FreshInterpreter, RunsKeepTheirRegistrationsAndResultsOnThisThread) { EXPECT_EQ(run_many(runs), ""); }

TEST_F(FreshInterpreter, RunsKeepTheirRegistrationsAndResultsOnAnotherThread) {
  std::string failure = "not run";
  std::thread worker([&] { failure = run_many(runs); });
  worker.join();
  EXPECT_EQ(failure, "");
}

// A worker with an interpreter of its own stops this thread from ending its
// interpreter for memory's sake until the worker has ended its own; runs on
// both threads keep their registrations throughout.
TEST_F(FreshInterpreter, OneIsEndedForItsMemoryOnlyWhileNoOtherThreadHasOne) {
  ASSERT_EQ(run_many(1), "");
  std::mutex lock;
  std::condition_variable changed;
  int step = 0;  // 1: the worker has run; 2: it may end its interpreter; 3: it has
  std::string worker_failure = "not run";
  std::thread worker([&] {
    worker_failure = run_many(1);
    std::unique_lock guard(lock);
    step = 1;
    changed.notify_all();
    changed.wait(guard, [&] { return step == 2; });
    rexx::renew_thread_interpreter();
    step = 3;
    changed.notify_all();
  });
  {
    std::unique_lock guard(lock);
    changed.wait(guard, [&] { return step == 1; });
  }
  EXPECT_FALSE(rexx::renew_thread_interpreter_if_alone());
  EXPECT_EQ(run_many(1), "");
  {
    std::unique_lock guard(lock);
    step = 2;
    changed.notify_all();
    changed.wait(guard, [&] { return step == 3; });
  }
  worker.join();
  EXPECT_EQ(worker_failure, "");
  EXPECT_TRUE(rexx::renew_thread_interpreter_if_alone());
  EXPECT_EQ(run_many(1), "");
}

}  // namespace
