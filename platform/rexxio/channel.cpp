#include "platform/rexxio/channel.h"

#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "platform/rexx/halt.h"
#include "platform/rexx/trace.h"

namespace rexxio::detail {

using namespace os2;

namespace {

// A full queue gives the main thread a moment to catch up; nothing is dropped
// while the console is there.
constexpr ULONG retry_pause_ms = 1;

}  // namespace

Channel& channel() { return dos::immortal<Channel>(); }

void Channel::open(HWND client) {
  std::lock_guard guard(lock_);
  client_ = client;
  owner_ = std::this_thread::get_id();
  reading_ = false;
  interrupted_ = false;
  answer_.reset();
}

void Channel::close() {
  std::lock_guard guard(lock_);
  if (client_ == 0) return;
  QMSG m{};
  while (WinPeekMsg(0, &m, client_, UM_CONSOLE_TEXT, UM_CONSOLE_TEXT, PM_REMOVE))
    delete static_cast<std::string*>(m.mp1);
  client_ = 0;
  changed_.notify_all();
}

bool Channel::deliver(std::string line) {
  std::lock_guard guard(lock_);
  if (!reading_ || answer_) return false;
  answer_ = std::move(line);
  changed_.notify_all();
  return true;
}

bool Channel::reading() {
  std::lock_guard guard(lock_);
  return reading_ && !answer_;
}

bool Channel::waiting() {
  std::lock_guard guard(lock_);
  return client_ != 0 && reading_ && !answer_ && !interrupted_;
}

void Channel::set_streams(Streams streams) {
  std::lock_guard guard(lock_);
  streams_ = streams;
}

Streams Channel::streams() {
  std::lock_guard guard(lock_);
  return streams_;
}

bool Channel::post_locked(ULONG msg, MPARAM mp1) { return WinPostMsg(client_, msg, mp1, nullptr) != FALSE; }

bool Channel::write(std::string_view text) {
  auto copy = std::make_unique<std::string>(text);
  for (;;) {
    {
      std::lock_guard guard(lock_);
      if (client_ == 0) return false;
      if (post_locked(UM_CONSOLE_TEXT, copy.get())) {
        copy.release();  // the window's now
        return true;
      }
      if (std::this_thread::get_id() == owner_) return false;  // nobody else empties the queue
    }
    DosSleep(retry_pause_ms);
  }
}

std::optional<std::string> Channel::read(bool pause) {
  std::unique_lock guard(lock_);
  if (std::this_thread::get_id() == owner_) return std::nullopt;
  // One read at a time: a second reader waits its turn.
  changed_.wait(guard, [this] { return client_ == 0 || !reading_; });
  if (client_ == 0) return std::nullopt;
  // A halted macro reads an empty line and halts at its next clause.
  if (rexx::halt::halt_requested()) return std::string();
  if (pause && rexx::trace::take_trace_off()) return "trace off";
  reading_ = true;
  interrupted_ = false;
  answer_.reset();
  std::optional<std::string> line;
  bool asked = false;
  while (client_ != 0 && !(asked = post_locked(UM_CONSOLE_READ, MPFROMLONG(pause ? 1 : 0)))) {
    guard.unlock();
    DosSleep(retry_pause_ms);
    guard.lock();
  }
  if (asked) {
    for (;;) {
      changed_.wait(guard, [this] { return client_ == 0 || answer_ || interrupted_; });
      if (answer_ || client_ == 0) break;
      interrupted_ = false;
      if (rexx::halt::halt_requested()) {
        line = std::string();
        post_locked(UM_CONSOLE_READ_END, nullptr);
        break;
      }
      if (pause && rexx::trace::take_trace_off()) {
        line = "trace off";
        post_locked(UM_CONSOLE_READ_END, nullptr);
        break;
      }
    }
  }
  if (!line && answer_) line = std::move(answer_);
  answer_.reset();
  reading_ = false;
  changed_.notify_all();
  return line;
}

void Channel::interrupt() {
  std::lock_guard guard(lock_);
  interrupted_ = true;
  changed_.notify_all();
}

}  // namespace rexxio::detail
