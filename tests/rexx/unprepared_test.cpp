// A thread that only registers and deregisters (the calculators' main thread)
// sets up no interpreter of its own, and still gets the interpreter's own
// answers: the same as a thread with an interpreter gets for the same calls.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/rexx/thread_setup.h"
#include "tests/rexx/support.h"

namespace {

using namespace os2;

APIRET subcom(PRXSTRING, USHORT*, PRXSTRING) { return 0; }
APIRET function(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING) { return 0; }
LONG exit_handler(LONG, LONG, PEXIT) { return RXEXIT_NOT_HANDLED; }

// Register, register again (another case), deregister, deregister again, for
// each kind; with `prefix` so that the two threads' names never meet.
std::vector<APIRET> answers(const std::string& prefix) {
  const std::string s = prefix + "Sub", f = prefix + "Fun", e = prefix + "Exit";
  std::string upper_s = s, upper_f = f, upper_e = e;
  for (auto* name : {&upper_s, &upper_f, &upper_e})
    for (char& c : *name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {RexxRegisterSubcomExe(s.c_str(), subcom, nullptr),
          RexxRegisterSubcomExe(upper_s.c_str(), subcom, nullptr),
          RexxDeregisterSubcom(s.c_str(), nullptr),
          RexxDeregisterSubcom(s.c_str(), nullptr),
          RexxRegisterFunctionExe(f.c_str(), function),
          RexxRegisterFunctionExe(upper_f.c_str(), function),
          RexxDeregisterFunction(f.c_str()),
          RexxDeregisterFunction(f.c_str()),
          RexxRegisterExitExe(e.c_str(), exit_handler, nullptr),
          RexxRegisterExitExe(upper_e.c_str(), exit_handler, nullptr),
          RexxDeregisterExit(e.c_str(), nullptr),
          RexxDeregisterExit(e.c_str(), nullptr)};
}

struct Unprepared {
  std::vector<APIRET> answers;
  bool prepared = true;
  std::atomic<bool> done{false};
};
Unprepared* g_unprepared = nullptr;

void register_only(ULONG) {
  g_unprepared->answers = answers("Bare");
  g_unprepared->prepared = rexx::thread_prepared();
  g_unprepared->done = true;
}

TEST(Registrations, AThreadThatOnlyRegistersGetsTheInterpretersAnswersWithoutOne) {
  Unprepared bare;
  g_unprepared = &bare;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, register_only, 0, CREATE_READY, 0), NO_ERROR);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!bare.done && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(bare.done);
  EXPECT_FALSE(bare.prepared);
  rexx::prepare_thread();  // this thread asks the interpreter itself
  EXPECT_EQ(bare.answers, answers("Full"));
}

// What a thread without an interpreter registers reaches the runs of others.
TEST(Registrations, WhatAThreadWithoutAnInterpreterRegistersReachesRuns) {
  struct Registrar {
    std::atomic<bool> done{false};
  } registrar;
  static Registrar* g = nullptr;
  g = &registrar;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(
                &tid,
                [](ULONG) {
                  RexxRegisterFunctionExe("BareAnswer",
                                          [](PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING result) -> APIRET {
                                            result->strptr[0] = '8';
                                            result->strlength = 1;
                                            return 0;
                                          });
                  g->done = true;
                },
                0, CREATE_READY, 0),
            NO_ERROR);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!registrar.done && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(registrar.done);
  EXPECT_EQ(rexx_test::run("return BareAnswer()"), rexx_test::value("8"));
  RexxDeregisterFunction("BareAnswer");
}

}  // namespace
