/*
 * Drives a calculator in the test's own process on the headless window backend, from its start to
 * its end. Input is posted to the message queue, and settle() or dispatch_queued() then hands it
 * to the window procedures, after which the display can be read. The session and client window set
 * at the start serve the later calls. An empty session marks a program that failed to start or has
 * been closed.
 */
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/pm/backend.h"
#include "platform/pm/core.h"
#include "platform/pm/headless.h"
#include "resources/controls.h"

namespace test_support {

using namespace os2;

namespace {

using resources::controls::display_id;

// Peeks without removing, so WM_QUIT stays queued for the next caller that asks.
bool quit_is_next(HAB hab) {
  QMSG message{};
  return WinPeekMsg(hab, &message, NULLHANDLE, 0, 0, PM_NOREMOVE) && message.msg == WM_QUIT;
}

}  // namespace

// Keeps a reference to `program`, which must therefore outlive this object.
RunningProgram::RunningProgram(const shell::Program& program, Options options)
    : program_(program), environment_(options.settings), idle_when_(std::move(options.idle_when)) {
  pm::use_backend(pm::make_headless_backend());
  std::string error;
  if (!shell::start_program(program_, session_, error)) {
    ADD_FAILURE() << error;
    // Makes started() false, so the destructor does not close a program that never ran.
    session_ = {};
    return;
  }
  client_ = WinWindowFromID(session_.frame, FID_CLIENT);
  if (options.on_start) options.on_start(client_);
  settle();
}

RunningProgram::~RunningProgram() {
  if (started()) close();
  wait_until_quiet();
}

bool RunningProgram::settle() {
  if (!idle_when_) return pm::run_until_idle(session_.hab);
  // As run_until_idle, with one more way to be idle. The threads are looked
  // at before the queue: a thread that has just become quiet may have posted.
  QMSG m{};
  for (;;) {
    dispatch_queued();
    if (quit_is_next(session_.hab)) return false;
    const bool quiet = dos::threads_quiet();
    const bool idle = idle_when_();
    // A message posted since dispatch_queued() starts another round, even when idle_when_ already
    // said idle.
    if (WinPeekMsg(session_.hab, &m, 0, 0, 0, PM_NOREMOVE)) continue;
    if (quiet || idle) return true;
    dos::wait_for_thread_change(10);
  }
}

void RunningProgram::dispatch_queued() {
  std::size_t queued = 0;
  {
    // The lock covers the count alone and is released before any window procedure runs.
    pm::detail::Core& core = pm::detail::core();
    std::lock_guard guard(core.lock);
    queued = core.queue.size();
  }
  QMSG message{};
  // With 3 messages queued at the call, at most 3 + 16 = 19 are dispatched. Each is peeked at
  // before it is removed, so that WM_QUIT is never taken out.
  for (std::size_t left = queued + follow_ups;
       left > 0 && WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_NOREMOVE) && message.msg != WM_QUIT;
       --left) {
    WinPeekMsg(session_.hab, &message, NULLHANDLE, 0, 0, PM_REMOVE);
    WinDispatchMsg(session_.hab, &message);
  }
}

HWND RunningProgram::control(std::string_view label) const {
  if (label == "display") return WinWindowFromID(client_, display_id);
  if (label.size() > 1 && label.front() == '#') {
    USHORT id = 0;
    // The whole rest must be a number that fits a USHORT: "#12" is id 12, while "#12x" and
    // "#70000" are looked up as label text.
    const auto [end, ec] = std::from_chars(label.data() + 1, label.data() + label.size(), id);
    if (ec == std::errc{} && end == label.data() + label.size()) return WinWindowFromID(client_, id);
  }
  const HWND found = pm::find_by_text(client_, label);
  if (found == NULLHANDLE) ADD_FAILURE() << "no control \"" << label << "\"";
  return found;
}

void RunningProgram::post_click(std::string_view label, int button) { pm::click(control(label), button); }

std::string RunningProgram::press(std::string_view labels, int button) {
  std::string shown;
  std::istringstream words{std::string(labels)};
  for (std::string label; words >> label;) {
    // Taken before the click, so the "!" belongs to this key alone.
    const int before = alarms();
    post_click(label, button);
    // No key ends a program.
    if (!settle()) ADD_FAILURE() << "the program quit at the key \"" << label << "\"";
    if (!shown.empty()) shown += ' ';
    shown += display();
    if (alarms() != before) shown += '!';
  }
  return shown;
}

std::string RunningProgram::display() const { return label(display_id); }
std::string RunningProgram::label(USHORT id) const { return pm::text(WinWindowFromID(client_, id)); }
int RunningProgram::alarms() const { return pm::alarm_count(); }

bool RunningProgram::close() {
  if (!started()) return false;
  pm::input_close(session_.frame);
  dispatch_queued();
  const bool quit = quit_is_next(session_.hab);
  shell::end_program(program_, session_);
  // A second close(), or the destructor's, now finds nothing started and does not end the program
  // twice.
  session_ = {};
  return quit;
}

void wait_until_quiet() {
  while (!dos::threads_quiet()) dos::wait_for_thread_change(100);
}

}  // namespace test_support
