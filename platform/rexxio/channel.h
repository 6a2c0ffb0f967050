// The one meeting point of the console window (main thread) and the exit
// (the threads that run macros). Writes are gathered into batches: the first
// write of a batch posts one UM_CONSOLE_TEXT, and the writes that follow join
// it until the window takes it, so a macro that writes without end costs the
// queue one message per batch, not one per line. A write waits only while
// the batches hold more than the window can take at once. A read posts that
// it wants a line and blocks until the window delivers one, the console
// closes, RexxResetTrace interrupts an interactive-trace pause, or
// RexxSetHalt halts the macro that reads.
//
// Every post to the window is made under the channel's lock, and a post of
// anything but text closes the batch that was open, so the window sees text,
// reads and run notices in the order they were made. close() takes the lock,
// marks the console gone and drops what is still queued. The channel itself
// lives as long as the process: a macro still running after the console has
// gone may call it at any time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/pm/pm.h"

namespace rexxio::detail {

// To the console's client, from the channel.
inline constexpr os2::ULONG UM_CONSOLE_TEXT = os2::WM_USER + 0x100;      // take_text() has a batch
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
  // The oldest batch, for its UM_CONSOLE_TEXT: the texts written, joined by
  // '\n'; nullopt when the console closed meanwhile.
  std::optional<std::string> take_text();

  // Any thread. False when there is no console to take the text. A write
  // that may not wait (the program's own lines, which may come from a thread
  // the window's thread waits for) gives up instead of waiting for room.
  bool write(std::string_view text, bool may_wait = true);
  // Any thread: a message of the program's to the window, after the text
  // written before it and before the text written after it.
  bool post(os2::ULONG msg, os2::MPARAM mp1);
  // The line for a PULL (pause false) or an interactive-trace pause (true);
  // nullopt when there is no console to ask, or the read was made on the
  // console's own thread, which cannot wait for itself.
  std::optional<std::string> read(bool pause);
  // RexxResetTrace's hook: a pause read looks at take_trace_off again.
  void interrupt();
  // A read that finds no console asks `reopen` (any thread) to have one
  // made and waits for it; the main thread answers with open(), or with
  // reopen_refused() when none can be made. nullptr: such a read answers
  // nullopt at once.
  void set_reopener(void (*reopen)());
  void reopen_refused();

 private:
  bool post_locked(os2::ULONG msg, os2::MPARAM mp1);
  bool room_for_text() const;

  // Written but not yet taken, oldest first; only the last is open to more.
  struct Batch {
    std::string text;
    bool open = true;
  };
  std::deque<Batch> batches_;
  std::size_t queued_bytes_ = 0;

  std::mutex lock_;
  std::condition_variable changed_;
  os2::HWND client_ = 0;  // 0: no console
  std::thread::id owner_;
  bool reading_ = false;
  bool interrupted_ = false;
  std::optional<std::string> answer_;
  Streams streams_;
  void (*reopen_)() = nullptr;
  bool reopen_refused_ = false;
};

Channel& channel();

}  // namespace rexxio::detail
