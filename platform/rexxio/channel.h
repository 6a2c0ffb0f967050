// The one meeting point of the console window (main thread) and the exit
// (the threads that run macros). Writes travel as posted messages that carry
// a heap copy of the text, which the window frees; a read posts that it wants
// a line and blocks until the window delivers one, the console closes,
// RexxResetTrace interrupts an interactive-trace pause, or RexxSetHalt halts
// the macro that reads.
//
// Every post to the window is made under the channel's lock and close()
// takes the lock, marks the console gone and then takes back what is still
// queued, so no text is left behind in the queue for a window that is gone.
// The channel itself lives as long as the process: a macro still running
// after the console has gone may call it at any time.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/pm/pm.h"

namespace rexxio::detail {

// To the console's client, from the channel.
inline constexpr os2::ULONG UM_CONSOLE_TEXT = os2::WM_USER + 0x100;      // mp1: std::string*, yours to free
inline constexpr os2::ULONG UM_CONSOLE_READ = os2::WM_USER + 0x101;      // a read waits for a line
inline constexpr os2::ULONG UM_CONSOLE_READ_END = os2::WM_USER + 0x102;  // it ended without one

struct Streams {
  std::FILE* out = nullptr;
  std::FILE* in = nullptr;
};

class Channel {
 public:
  // Main thread.
  void open(os2::HWND client);
  void close();
  // The user's line for the read that waits; false when none waits.
  bool deliver(std::string line);
  bool reading();
  // Blocked on the user's line, with nothing on its way to wake it.
  bool waiting();
  void set_streams(Streams streams);
  Streams streams();

  // Any thread. False when there is no console to take the text.
  bool write(std::string_view text);
  // The line for a PULL (pause false) or an interactive-trace pause (true);
  // nullopt when there is no console to ask, or the read was made on the
  // console's own thread, which cannot wait for itself.
  std::optional<std::string> read(bool pause);
  // RexxResetTrace's hook: a pause read looks at take_trace_off again.
  void interrupt();

 private:
  bool post_locked(os2::ULONG msg, os2::MPARAM mp1);

  std::mutex lock_;
  std::condition_variable changed_;
  os2::HWND client_ = 0;  // 0: no console
  std::thread::id owner_;
  bool reading_ = false;
  bool interrupted_ = false;
  std::optional<std::string> answer_;
  Streams streams_;
};

Channel& channel();

}  // namespace rexxio::detail
