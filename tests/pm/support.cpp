/*
 * Keeps one recorder for the whole test program and starts and ends the window core around each
 * test. record() puts record_proc in front of a window's procedure; from then on each message is
 * added to one list before it is passed on or swallowed. sequence_is and last_params read that
 * list, and clear_recorded empties it between the steps of a test. Core::SetUp replaces the
 * recorder before it starts the core, so windows have to be recorded after it has run.
 */
#include "tests/pm/support.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace pmtest {

namespace {

struct Recorder {
  std::map<HWND, std::string> roles;
  // The procedure each window had before record() replaced it; record_proc hands the message on to
  // it.
  std::map<HWND, PFNWP> previous;
  // Keyed by role and not by handle, so swallowing a message for "button" affects every window
  // recorded under that role.
  std::set<std::pair<std::string, ULONG>> swallowed;
  std::vector<Message> messages;
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

MRESULT record_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Recorder& r = recorder();
  const std::string role = r.roles[hwnd];
  // Noted before the message is passed on, so a message stands ahead of those sent while it is
  // handled: the frame's posted WM_CLOSE comes before the client's sent one.
  r.messages.push_back({role, msg, pm::in_send() ? sent : posted, mp1, mp2});
  const PFNWP next = r.previous[hwnd];
  if (r.swallowed.count({role, msg})) return nullptr;
  return next(hwnd, msg, mp1, mp2);
}

MRESULT test_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_ERASEBACKGROUND: return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

std::string message_name(ULONG msg) {
  static const std::map<ULONG, std::string_view> names{
      {WM_NULL, "WM_NULL"},
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_PAINT, "WM_PAINT"},
      {WM_TIMER, "WM_TIMER"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"},
      {WM_CONTROL, "WM_CONTROL"},
      {WM_INITDLG, "WM_INITDLG"},
      {WM_ERASEBACKGROUND, "WM_ERASEBACKGROUND"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
      {WM_BUTTON1UP, "WM_BUTTON1UP"},
      {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
      {WM_BUTTON2UP, "WM_BUTTON2UP"},
      {WM_CHAR, "WM_CHAR"},
      {BM_QUERYCHECK, "BM_QUERYCHECK"},
      {BM_SETCHECK, "BM_SETCHECK"},
      {WM_SETICON, "WM_SETICON"},
  };
  // Names from the table win; other ids from WM_USER up are shown as an offset, and the rest in
  // hexadecimal, so 255 would read "0xff".
  auto it = names.find(msg);
  if (it != names.end()) return std::string(it->second);
  if (msg >= WM_USER) return "WM_USER+" + std::to_string(msg - WM_USER);
  std::ostringstream out;
  out << "0x" << std::hex << msg;
  return out.str();
}

std::string describe(const std::vector<Message>& messages) {
  std::ostringstream out;
  for (const Message& m : messages) {
    out << "  " << m.role << " " << message_name(m.msg);
    if (m.flags & sent) out << " sent";
    if (m.flags & posted) out << " posted";
    if (m.flags & optional) out << " (optional)";
    out << "\n";
  }
  if (messages.empty()) out << "  (nothing)\n";
  return out.str();
}

void record(HWND hwnd, std::string role) {
  Recorder& r = recorder();
  r.roles[hwnd] = std::move(role);
  // Record a window only once: a second call would store record_proc as its own predecessor, and
  // the next message would recurse without end.
  r.previous[hwnd] = WinSubclassWindow(hwnd, record_proc);
}

void swallow(std::string_view role, ULONG msg) { recorder().swallowed.insert({std::string(role), msg}); }

void note(std::string role, ULONG msg) {
  recorder().messages.push_back({std::move(role), msg, pm::in_send() ? sent : posted});
}

Params last_params(std::string_view role, ULONG msg) {
  const auto& all = recorder().messages;
  // Searches from the newest entry back. If nothing matches, the result holds null parameters,
  // which look the same as those of a message that carried none.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (it->role == role && it->msg == msg) return {it->mp1, it->mp2};
  return {};
}

const std::vector<Message>& recorded() { return recorder().messages; }

void clear_recorded() { recorder().messages.clear(); }

::testing::AssertionResult sequence_is(const std::vector<Message>& expected) {
  const std::vector<Message>& got = recorded();
  // The index of the next recorded message to account for. It moves only on a match, so a missing
  // optional entry is skipped: expecting A, optional B, C against a recording of A, C succeeds.
  std::size_t g = 0;
  bool ok = true;
  for (const Message& e : expected) {
    // Compares role, id and the way the message came; the parameters are not compared, which is
    // what last_params is for. The optional bit is masked out because recorded messages don't
    // carry it.
    const bool same = g < got.size() && got[g].role == e.role && got[g].msg == e.msg &&
                      (got[g].flags & (sent | posted)) == (e.flags & (sent | posted));
    if (same) {
      ++g;
    } else if (!(e.flags & optional)) {
      ok = false;
      break;
    }
  }
  // Messages recorded beyond the last expected one are a mismatch too, so an empty expectation
  // means that nothing arrived.
  if (ok && g == got.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected:\n"
                                       << describe(expected) << "recorded:\n"
                                       << describe(got);
}

void Core::SetUp() {
  Recorder& r = recorder();
  r = Recorder{};
  pm::use_backend(make_backend());
  hab = WinInitialize(0);
  ASSERT_NE(hab, 0u) << pm::initialize_error();
  hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, 0u);
  ASSERT_TRUE(WinRegisterClass(hab, test_client_class, test_client_proc, 0, 0));
}

std::unique_ptr<pm::Backend> Core::make_backend() { return pm::make_headless_backend(); }

void Core::TearDown() {
  // Dropped first, because an observer may hold references to locals of a test body that has
  // already returned, and the two calls below could otherwise still reach it.
  pm::set_lifecycle_observer(nullptr);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

HWND Core::make_frame(int cx, int cy) {
  const ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 100, 100, cx, cy, 0, HWND_TOP, 0,
                               const_cast<ULONG*>(&flags), nullptr);
  HWND client = WinCreateWindow(frame, test_client_class, "", WS_VISIBLE, 0, 0, cx, cy, frame, HWND_TOP,
                                FID_CLIENT, nullptr, nullptr);
  // Recorded only once both windows exist, so the messages of their creation stay out of the list.
  record(frame, "frame");
  record(client, "client");
  return frame;
}

HWND Core::make_button(HWND parent, USHORT id, ULONG style, std::string_view text, int x, int y, int cx,
                       int cy) {
  // A string_view need not end in a null character, which c_str() guarantees.
  const std::string t(text);
  HWND b = WinCreateWindow(parent, WC_BUTTON, t.c_str(), style | WS_VISIBLE, x, y, cx, cy, parent, HWND_TOP,
                           id, nullptr, nullptr);
  record(b, "button");
  return b;
}

}  // namespace pmtest
