// Sending, posting and the queue: how messages travel and what a full queue
// or a stale handle does.
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "tests/pm/support.h"

namespace pmtest {
namespace {

using Messages = Core;

// A sent message runs the window procedure inside the WinSendMsg call, while a posted one waits in
// the queue until run_until_idle dispatches it. The recorder flags each by the way it came.
TEST_F(Messages, SentAndPostedAreTold) {
  HWND frame = make_frame();
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  clear_recorded();
  WinSendMsg(client, WM_USER + 7, nullptr, nullptr);
  EXPECT_TRUE(WinPostMsg(client, WM_USER + 8, nullptr, nullptr));
  EXPECT_TRUE(pm::run_until_idle(hab));
  EXPECT_TRUE(sequence_is({{"client", WM_USER + 7, sent}, {"client", WM_USER + 8, posted}}));
}

// What a frame does with messages that reach it: the client's business goes
// on to the client, the rest stays with the frame.
std::string test_name(ULONG msg) {
  // GoogleTest allows only letters, digits and underscores in a parameterised test's name, so a
  // character such as '+' turns into '_'. The names must still differ from each other afterwards,
  // or the suite is refused.
  std::string n = message_name(msg);
  // The cast matters because isalnum is undefined for a negative char.
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// One message posted to the frame; to_client says whether a second, sent copy must show up at the
// client.
struct FrameRow {
  ULONG msg;
  bool to_client;
};

class FramePassesOn : public Core, public ::testing::WithParamInterface<FrameRow> {};

// The value 5 in mp1 is a marker: finding it at the client shows that the frame hands on the
// parameters and not just the message id.
TEST_P(FramePassesOn, ToItsClient) {
  const FrameRow row = GetParam();
  HWND frame = make_frame();
  clear_recorded();
  EXPECT_TRUE(WinPostMsg(frame, row.msg, MPFROMSHORT(5), nullptr));
  EXPECT_TRUE(pm::run_until_idle(hab));
  // The client's copy is expected as sent, because the frame forwards it while handling its own
  // posted message. WM_COMMAND thus expects two entries and WM_TIMER one.
  std::vector<Message> expected{{"frame", row.msg, posted}};
  if (row.to_client) expected.push_back({"client", row.msg, sent});
  EXPECT_TRUE(sequence_is(expected)) << message_name(row.msg);
  if (row.to_client) {
    EXPECT_EQ(SHORT1FROMMP(last_params("client", row.msg).mp1), 5);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Core, FramePassesOn,
                         ::testing::Values(FrameRow{WM_COMMAND, true}, FrameRow{WM_CONTROL, true},
                                           FrameRow{WM_USER, true}, FrameRow{WM_USER + 4, true},
                                           FrameRow{WM_TIMER, false},
                                           FrameRow{WM_BUTTON2DOWN, false}),
                         [](const auto& info) { return test_name(info.param.msg); });
// clang-format on

TEST_F(Messages, CloseReachesTheClientAndTheDefaultEndsTheLoop) {
  // Only the WM_CLOSE is in the queue at first. Dispatching it makes the frame send it to the
  // client, whose default handling queues WM_QUIT, and the second WinGetMsg answers FALSE for that
  // while still filling in m.
  HWND frame = make_frame();
  clear_recorded();
  pm::input_close(frame);
  QMSG m{};
  ASSERT_TRUE(WinGetMsg(hab, &m, 0, 0, 0));
  WinDispatchMsg(hab, &m);
  EXPECT_FALSE(WinGetMsg(hab, &m, 0, 0, 0));
  EXPECT_EQ(m.msg, WM_QUIT) << message_name(m.msg);
  EXPECT_TRUE(sequence_is({{"frame", WM_CLOSE, posted}, {"client", WM_CLOSE, sent}}));
}

// run_until_idle answers false when it meets WM_QUIT but must not consume it, so that the
// program's own loop can still find it and end.
TEST_F(Messages, RunUntilIdleLeavesQuitInTheQueue) {
  HWND frame = make_frame();
  WinPostMsg(frame, WM_QUIT, nullptr, nullptr);
  EXPECT_FALSE(pm::run_until_idle(hab));
  QMSG m{};
  EXPECT_FALSE(WinGetMsg(hab, &m, 0, 0, 0));
  EXPECT_EQ(m.msg, WM_QUIT) << message_name(m.msg);
}

// A backend that tells when the core has begun to wait for input, and
// waits until it is woken.
struct WaitingBackend : pm::Backend {
  bool open(std::string_view, std::string&) override { return true; }
  pm::FontMetrics font_metrics() override { return {8, 16}; }
  // Announces itself under the lock, then sleeps until woken. A wake() that came first has already
  // set the flag, so this returns at once and the wake is not lost.
  void wait() override {
    std::unique_lock guard(lock);
    waiting = true;
    changed.notify_all();
    changed.wait(guard, [&] { return woken; });
    // The waiter resets both flags itself, so that the next wait() blocks again and
    // until_waiting() does not pass on an old announcement.
    woken = waiting = false;
  }
  void wake() override {
    const std::lock_guard guard(lock);
    woken = true;
    changed.notify_all();
  }
  // Returns only when the waiting thread has set its flag and let go of the lock, which it does by
  // going to sleep on the condition variable.
  void until_waiting() {
    std::unique_lock guard(lock);
    changed.wait(guard, [&] { return waiting; });
  }
  std::mutex lock;
  std::condition_variable changed;
  bool waiting = false;
  bool woken = false;
};

class BlockedMessages : public Core {
 protected:
  // The raw pointer is taken before ownership goes to the caller; it lets the test's worker watch
  // the backend and is valid only as long as the backend lives.
  std::unique_ptr<pm::Backend> make_backend() override {
    auto made = std::make_unique<WaitingBackend>();
    backend = made.get();
    return made;
  }
  WaitingBackend* backend = nullptr;
};

// The post comes once the main thread is blocked in WinGetMsg.
TEST_F(BlockedMessages, PostFromAnotherThreadWakesGetMsg) {
  HWND frame = make_frame();
  BOOL posted_ok = FALSE;
  std::thread worker([&] {
    // Without this the post could be queued before WinGetMsg looks, and the test would pass
    // without any wake-up.
    backend->until_waiting();
    posted_ok = WinPostMsg(frame, WM_USER + 3, nullptr, nullptr);
  });
  QMSG m{};
  const BOOL got = WinGetMsg(hab, &m, 0, 0, 0);
  // The join comes before posted_ok is read, so the worker's write is complete and there is no
  // data race.
  worker.join();
  EXPECT_TRUE(posted_ok);
  EXPECT_TRUE(got);
  EXPECT_EQ(m.hwnd, frame);
  EXPECT_EQ(m.msg, WM_USER + 3) << message_name(m.msg);
}

// A post to window 0 goes to the calling thread's own queue. The worker has none and is refused;
// from_worker starts as TRUE so that the FALSE can only come from the call.
TEST_F(Messages, OnlyTheMainThreadHasAQueueOfItsOwn) {
  BOOL from_worker = TRUE;
  std::thread([&] { from_worker = WinPostMsg(0, WM_QUIT, nullptr, nullptr); }).join();
  EXPECT_FALSE(from_worker);
  EXPECT_TRUE(WinPostMsg(0, WM_QUIT, nullptr, nullptr));
  QMSG m{};
  EXPECT_FALSE(WinGetMsg(hab, &m, 0, 0, 0));
  EXPECT_EQ(m.msg, WM_QUIT) << message_name(m.msg);
}

TEST_F(Messages, ManyThreadsPostWithoutLoss) {
  HWND frame = make_frame();
  clear_recorded();
  constexpr int threads = 4, each = 200;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < each; ++i) WinPostMsg(frame, WM_USER + 1, nullptr, nullptr);
    });
  for (auto& w : workers) w.join();
  EXPECT_TRUE(pm::run_until_idle(hab));
  // 4 threads with 200 posts each make 800 messages, and each is recorded twice, posted at the
  // frame and sent on to the client: 1600. The 800 stay below the 1000 that the queue is expected
  // to hold at least.
  EXPECT_EQ(recorded().size(), static_cast<std::size_t>(2 * threads * each));
}

TEST_F(Messages, AFullQueueRefusesThePost) {
  HWND frame = make_frame();
  // The limit of 100000 ends the loop should the queue never refuse; the check that accepted
  // stayed below it then fails.
  int accepted = 0;
  while (WinPostMsg(frame, WM_USER + 1, nullptr, nullptr) && accepted < 100000) ++accepted;
  EXPECT_GE(accepted, 1000);
  EXPECT_LT(accepted, 100000);
  QMSG m{};
  // Taking one message frees exactly one place: the next post fits and the one after it is
  // refused.
  ASSERT_TRUE(WinGetMsg(hab, &m, 0, 0, 0));
  EXPECT_TRUE(WinPostMsg(frame, WM_USER + 2, nullptr, nullptr)) << "room again after one is taken";
  EXPECT_FALSE(WinPostMsg(frame, WM_USER + 2, nullptr, nullptr));
}

// Zero for the window or for both ends of the range means no filter. The client filter passes over
// the older frame message and removes WM_USER + 2, so the range starting there finds nothing,
// while WM_USER to WM_USER + 1 still finds the frame's.
TEST_F(Messages, PeekLeavesOrTakesAndFilters) {
  HWND frame = make_frame();
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  WinPostMsg(frame, WM_USER + 1, nullptr, nullptr);
  WinPostMsg(client, WM_USER + 2, nullptr, nullptr);
  QMSG m{};
  ASSERT_TRUE(WinPeekMsg(hab, &m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.msg, WM_USER + 1);
  ASSERT_TRUE(WinPeekMsg(hab, &m, client, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.msg, WM_USER + 2);
  EXPECT_FALSE(WinPeekMsg(hab, &m, 0, WM_USER + 2, WM_USER + 9, PM_NOREMOVE));
  ASSERT_TRUE(WinPeekMsg(hab, &m, 0, WM_USER, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(m.hwnd, frame);
  EXPECT_FALSE(WinPeekMsg(hab, &m, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(Messages, StaleHandlesAreHarmless) {
  HWND frame = make_frame();
  HWND button = make_button(WinWindowFromID(frame, FID_CLIENT), 300, BS_PUSHBUTTON, "7");
  // Queued while the button still lives, so the message outlasts its window and the queue has to
  // drop it at delivery.
  ASSERT_TRUE(WinPostMsg(button, WM_BUTTON1DOWN, nullptr, nullptr));
  ASSERT_TRUE(WinDestroyWindow(button));
  clear_recorded();
  EXPECT_TRUE(pm::run_until_idle(hab)) << "a message for a window that went is dropped";
  EXPECT_TRUE(sequence_is({}));

  char buffer[8] = "x";
  // A handle that was valid once, and two made-up values, the last wider than 32 bits. Each call
  // has to answer with its failure value.
  const std::vector<HWND> stale{button, 0x12345678, 0xFFFFFFFFFFFFull};
  for (HWND h : stale) {
    SCOPED_TRACE(h);
    EXPECT_FALSE(WinPostMsg(h, WM_USER, nullptr, nullptr));
    EXPECT_EQ(WinSendMsg(h, WM_USER, nullptr, nullptr), nullptr);
    EXPECT_FALSE(WinIsWindow(hab, h));
    EXPECT_FALSE(WinSetWindowText(h, "1"));
    EXPECT_EQ(WinQueryWindowText(h, sizeof buffer, buffer), 0);
    EXPECT_EQ(WinQueryWindowUShort(h, QWS_ID), 0);
    EXPECT_EQ(WinSubclassWindow(h, WinDefWindowProc), nullptr);
    EXPECT_EQ(WinWindowFromID(h, 300), 0u);
    EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, h));
    EXPECT_FALSE(WinDestroyWindow(h));
    EXPECT_FALSE(pm::click(h, 1));
    EXPECT_TRUE(pm::children(h).empty());
  }
  EXPECT_EQ(WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), 300), 0u);
}

// The size counts the terminating null: 6 holds all of "Enter", 5 cuts it to "Ente", 1 leaves room
// for the null alone, and 0 writes nothing, so the "?" put in beforehand stays.
TEST_F(Messages, QueryTextCopiesWhatFits) {
  HWND frame = make_frame();
  HWND button = make_button(WinWindowFromID(frame, FID_CLIENT), 300, BS_PUSHBUTTON, "Enter");
  struct Row {
    LONG size;
    LONG copied;
    std::string_view text;
  };
  for (const Row& row :
       {Row{16, 5, "Enter"}, Row{6, 5, "Enter"}, Row{5, 4, "Ente"}, Row{1, 0, ""}, Row{0, 0, "?"}}) {
    char buffer[16] = "?";
    EXPECT_EQ(WinQueryWindowText(button, row.size, buffer), row.copied) << "size " << row.size;
    EXPECT_EQ(std::string_view(buffer), row.text) << "size " << row.size;
  }
}

// WM_DESTROY travels from parent to child, but the windows end the other way round, children
// before their parent.
TEST_F(Messages, DestroyGoesParentFirstAndTheCoreEndsInOrder) {
  HWND frame = make_frame();
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  HWND first = make_button(client, 1, BS_PUSHBUTTON, "1");
  HWND second = make_button(client, 2, BS_PUSHBUTTON, "2");
  std::vector<std::string> ended;
  pm::set_lifecycle_observer([&](pm::Lifecycle e, HWND h) {
    // Both buttons record under the role "button", so the message sequence cannot tell them apart;
    // this map by handle can. The handle is looked up only for window events.
    const std::map<HWND, std::string> names{
        {frame, "frame"}, {client, "client"}, {first, "first"}, {second, "second"}};
    switch (e) {
      case pm::Lifecycle::window_destroyed: ended.push_back(names.at(h) + " destroyed"); break;
      case pm::Lifecycle::queue_destroyed: ended.push_back("queue destroyed"); break;
      case pm::Lifecycle::terminated: ended.push_back("terminated"); break;
    }
  });
  clear_recorded();
  ASSERT_TRUE(WinDestroyWindow(frame));
  EXPECT_TRUE(sequence_is({{"frame", WM_DESTROY, sent},
                           {"client", WM_DESTROY, sent},
                           {"button", WM_DESTROY, sent},
                           {"button", WM_DESTROY, sent}}));
  EXPECT_FALSE(WinIsWindow(hab, first));
  // The queue goes before the anchor block it was created on, and the observer has to report them
  // in that order.
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
  EXPECT_EQ(ended, (std::vector<std::string>{"first destroyed", "second destroyed", "client destroyed",
                                             "frame destroyed", "queue destroyed", "terminated"}));
  EXPECT_FALSE(WinPostMsg(0, WM_QUIT, nullptr, nullptr)) << "no queue after the end";
}

// Answering WM_CREATE with TRUE cancels the creation: the caller gets 0 and the desktop keeps no
// half-made child.
TEST_F(Messages, AWindowCanRefuseItsCreation) {
  // The lambda captures nothing, so it converts to the plain function pointer that
  // WinRegisterClass takes.
  static constexpr auto refuse = [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    return msg == WM_CREATE ? MRFROMLONG(TRUE) : WinDefWindowProc(h, msg, mp1, mp2);
  };
  ASSERT_TRUE(WinRegisterClass(hab, "Refuser", refuse, 0, 0));
  EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "Refuser", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr),
            0u);
  EXPECT_TRUE(pm::children(HWND_DESKTOP).empty());
  EXPECT_EQ(
      WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr),
      0u);
  EXPECT_FALSE(WinRegisterClass(hab, WC_BUTTON, refuse, 0, 0)) << "built-in names stay";
}

}  // namespace
}  // namespace pmtest
