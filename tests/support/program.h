// One of the four programs running in this process on the headless backend,
// as its main routine runs it: started (the keypad built and initialised),
// its messages delivered until everything a key started has ended, its
// display read, and closed as the window manager closes a window, after
// which the main routine ends it. Each test area's harness is a thin layer
// over this one with what only that area needs.
//
// Main thread only, like the window procedures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/pm.h"
#include "shell/program.h"
#include "tests/support/environment.h"

namespace test_support {

class RunningProgram {
 public:
  struct Options {
    // Added to the environment while the program runs ("NAME=value").
    std::vector<std::string> settings;
    // Besides the queue being empty and every thread quiet, settle() stops
    // when this says so (a run that waits for a console line).
    std::function<bool()> idle_when;
    // Called once the keypad is built, before its first messages are
    // delivered: a procedure it subclasses sees them all.
    std::function<void(os2::HWND client)> on_start;
  };

  // Starts the program and lets it settle; a failure to start fails the test.
  explicit RunningProgram(const shell::Program& program) : RunningProgram(program, Options{}) {}
  RunningProgram(const shell::Program& program, Options options);
  // Closes the window if the test has not, and waits until every thread of
  // the program is quiet.
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return session_.frame != 0; }
  // Delivers messages until the queue is empty and every thread is quiet;
  // false, leaving WM_QUIT next, as soon as WM_QUIT is next.
  bool settle();
  // Delivers what is queued now without waiting for other threads (a run
  // or an editor may still be going on), and what those messages post in
  // turn: at most `follow_ups` more than were queued at the call, so that a
  // run that posts without end (a macro printing forever) cannot keep it
  // delivering. What is left stays queued for the next call.
  static constexpr std::size_t follow_ups = 16;
  void dispatch_queued();

  // A control by its label as it reads now, "display" for the display, or
  // "#ID"; fails the test when there is none. The display is never taken for
  // a key that reads the same ("0").
  os2::HWND control(std::string_view label) const;
  // Posts a click on the control without delivering anything.
  void post_click(std::string_view label, int button = 1);
  // Clicks each key (labels as above, blank-separated) and lets it settle;
  // gives what the display showed after each, blank-separated, "!" marking
  // an alarm: "7 7 2 9". A key after which the program quits fails the test.
  std::string press(std::string_view labels, int button = 1);

  std::string display() const;
  std::string label(os2::USHORT id) const;
  int alarms() const;
  os2::HAB hab() const { return session_.hab; }
  os2::HWND frame() const { return session_.frame; }
  os2::HWND client() const { return client_; }

  // Closes the window as the window manager would (what is queued then is
  // delivered, without waiting for a run) and ends the program as its main
  // routine does; true when WM_QUIT came.
  bool close();

 private:
  const shell::Program& program_;
  Environment environment_;
  std::function<bool()> idle_when_;
  shell::Session session_;
  os2::HWND client_ = 0;
};

// Blocks until every thread of the program is idle.
void wait_until_quiet();

}  // namespace test_support
