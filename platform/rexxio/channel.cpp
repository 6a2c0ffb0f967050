#include "platform/rexxio/channel.h"

#include <algorithm>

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
// What the window takes in one go at most before a writer waits: far more
// than the view keeps, so a flood is cut to what is seen, and little enough
// memory for any number of writers.
constexpr std::size_t max_queued_bytes = 4 << 20;

}  // namespace

Channel& channel() { return dos::immortal<Channel>(); }

void Channel::open(HWND client) {
  std::lock_guard guard(lock_);
  client_ = client;
  owner_ = std::this_thread::get_id();
  reading_ = false;
  interrupted_ = false;
  reopen_refused_ = false;
  answer_.reset();
  changed_.notify_all();  // a read waits for the console to come back
}

void Channel::close() {
  std::lock_guard guard(lock_);
  if (client_ == 0) return;
  QMSG m{};
  while (WinPeekMsg(0, &m, client_, UM_CONSOLE_TEXT, UM_CONSOLE_TEXT, PM_REMOVE)) {
  }
  batches_.clear();
  queued_bytes_ = 0;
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

// Whatever follows a message of another kind goes in a batch of its own,
// behind that message.
bool Channel::post_locked(ULONG msg, MPARAM mp1) {
  if (WinPostMsg(client_, msg, mp1, nullptr) == FALSE) return false;
  if (msg != UM_CONSOLE_TEXT && !batches_.empty()) batches_.back().open = false;
  return true;
}

bool Channel::room_for_text() const { return client_ == 0 || queued_bytes_ < max_queued_bytes; }

std::optional<std::string> Channel::take_text() {
  std::lock_guard guard(lock_);
  if (batches_.empty()) return std::nullopt;
  std::string text = std::move(batches_.front().text);
  batches_.pop_front();
  queued_bytes_ -= std::min(queued_bytes_, text.size());
  changed_.notify_all();
  return text;
}

bool Channel::write(std::string_view text, bool may_wait) {
  std::unique_lock guard(lock_);
  // The window's own thread never waits: nobody else would make room.
  const bool waits = may_wait && std::this_thread::get_id() != owner_;
  if (waits) changed_.wait(guard, [this] { return room_for_text(); });
  if (client_ == 0) return false;
  if (!batches_.empty() && batches_.back().open) {
    batches_.back().text.append(1, '\n').append(text);
    queued_bytes_ += text.size() + 1;
    return true;
  }
  while (!post_locked(UM_CONSOLE_TEXT, nullptr)) {
    if (!waits) return false;
    guard.unlock();
    DosSleep(retry_pause_ms);
    guard.lock();
    if (client_ == 0) return false;
  }
  batches_.push_back(Batch{std::string(text)});
  queued_bytes_ += text.size();
  return true;
}

bool Channel::post(ULONG msg, MPARAM mp1) {
  std::lock_guard guard(lock_);
  return client_ != 0 && post_locked(msg, mp1);
}

std::optional<std::string> Channel::read(bool pause) {
  std::unique_lock guard(lock_);
  if (std::this_thread::get_id() == owner_) return std::nullopt;
  // One read at a time: a second reader waits its turn.
  changed_.wait(guard, [this] { return client_ == 0 || !reading_; });
  if (client_ == 0 && reopen_ != nullptr && !rexx::halt::halt_requested()) {
    // A PULL with the console closed opens it again, and asks there.
    reopen_refused_ = false;
    interrupted_ = false;
    reopen_();
    changed_.wait(guard, [this] { return client_ != 0 || reopen_refused_ || interrupted_; });
    interrupted_ = false;
    changed_.wait(guard, [this] { return client_ == 0 || !reading_; });
  }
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

void Channel::set_reopener(void (*reopen)()) {
  std::lock_guard guard(lock_);
  reopen_ = reopen;
}

void Channel::reopen_refused() {
  std::lock_guard guard(lock_);
  reopen_refused_ = true;
  changed_.notify_all();
}

void Channel::interrupt() {
  std::lock_guard guard(lock_);
  interrupted_ = true;
  changed_.notify_all();
}

}  // namespace rexxio::detail
