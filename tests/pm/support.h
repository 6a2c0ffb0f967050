// What the window core tests share: a fixture that runs the core on the
// headless backend, and a recorder in the manner of a message-sequence test.
// A recorded window has the recorder subclassed in front of its procedure;
// each message it sees is noted with the window's role and whether it came
// by WinSendMsg or through the queue, and then passed on (or swallowed).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/backend.h"
#include "platform/pm/headless.h"
#include "platform/pm/pm.h"

namespace pmtest {

using namespace os2;

enum Flags : unsigned { sent = 1, posted = 2, optional = 4 };

struct Message {
  std::string role;  // "button", "client", ...
  ULONG msg;
  unsigned flags;
  MPARAM mp1 = nullptr, mp2 = nullptr;
};

std::string message_name(ULONG msg);
std::string describe(const std::vector<Message>& messages);

// The recorder; one per test, reset by the fixture.
void record(HWND hwnd, std::string role);
void swallow(std::string_view role, ULONG msg);  // the recorder answers 0 itself
// Notes a message seen by a procedure of the test's own.
void note(std::string role, ULONG msg);
// The parameters of the last message recorded for `role` with id `msg`.
struct Params {
  MPARAM mp1 = nullptr, mp2 = nullptr;
};
Params last_params(std::string_view role, ULONG msg);
const std::vector<Message>& recorded();
void clear_recorded();
// Compares the recording with `expected` (optional entries may be missing);
// on a mismatch the failure shows both sequences with message names.
::testing::AssertionResult sequence_is(const std::vector<Message>& expected);

// The class "TestClient": records itself as "client" when created under a
// frame; answers WM_ERASEBACKGROUND with TRUE and leaves the rest to
// WinDefWindowProc (so WM_CLOSE ends the loop).
inline constexpr PCSZ test_client_class = "TestClient";

class Core : public ::testing::Test {
 protected:
  void SetUp() override;
  // The backend each test runs on; headless unless a test says otherwise.
  virtual std::unique_ptr<pm::Backend> make_backend();
  void TearDown() override;
  // A frame with a TestClient client, both recorded, in pixels.
  HWND make_frame(int cx = 200, int cy = 150);
  HWND make_button(HWND parent, USHORT id, ULONG style, std::string_view text, int x = 10, int y = 10,
                   int cx = 40, int cy = 20);
  HAB hab = 0;
  HMQ hmq = 0;
};

}  // namespace pmtest
