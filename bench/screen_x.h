// The X side of the whole-process benchmark: the tool stands in for the
// window manager (it maps each new top-level window itself, gives it the
// keyboard focus and watches every drawing into it through XDamage), sends
// keys through XTest and reads a window's pixels back.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// What stops the measurement of one program; a peer that fails is left out.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const std::string& why);

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const Box&) const = default;
  bool meets(const XRectangle& r) const {
    return r.x < x + w && x < r.x + r.width && r.y < y + h && y < r.y + r.height;
  }
};

// A window's pixels in a box, one row after another, without padding.
struct Pixels {
  Box box;
  int bytes_per_pixel = 0;
  std::vector<std::uint8_t> data;
  bool operator==(const Pixels&) const = default;
  // The smallest box holding every pixel that differs; empty when none does.
  Box differences(const Pixels& other) const;
  Pixels crop(const Box& part) const;
};

// What a program's window did, as the tool saw it.
struct Event {
  enum Kind { none, mapped, drawn } kind = none;
  Window window = 0;
  XRectangle area{};
  Clock::time_point at;
};

class Server {
 public:
  Server();
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // The next event of interest; fails after `limit_ms` without one. The
  // window-manager duties (map, configure, focus) are done on the way.
  Event next(int limit_ms = 10000);
  // False when nothing came within `quiet_ms`.
  bool next_within(int quiet_ms, Event& event);
  // Whether the server has more events already waiting for the tool.
  bool pending();
  Pixels grab(Window window, const Box& box);
  // The pixels as they were when the last event read was drawn: nullopt
  // when more drawing reached the tool while they were read.
  std::optional<Pixels> grab_still(Window window, const Box& box);
  Box size_of(Window window);
  void key(KeySym sym);
  // Forgets the window once its program is gone.
  void forget(Window window);
  void park_pointer();

 private:
  Event handle(XEvent& e);

  Display* display_ = nullptr;
  // Events that reached the tool while it read pixels back are queued by
  // then and read only after: they are timed at the read's start.
  int queued_during_grab_ = 0;
  Clock::time_point grab_started_;
  Window root_ = 0;
  int damage_event_ = 0;
};

}  // namespace bench
