#include "bench/screen_x.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace bench {

namespace {

// A window may go between our hearing of it and our call on it.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// Being in this map also marks a window as one the tool mapped itself, which decides whether it
// gets the focus.
std::map<Window, Damage>& damages() {
  static std::map<Window, Damage> d;
  return d;
}

}  // namespace

void fail(const std::string& why) { throw Failure(why); }

Box Pixels::differences(const Pixels& other) const {
  // Boxes of different size cannot be matched pixel by pixel, so the whole box counts as changed.
  // Position is not compared, and both sides are expected to have the same bytes_per_pixel.
  if (box.w != other.box.w || box.h != other.box.h) return box;
  // The limits start inside out, so the first differing pixel sets all four, and a bottom still at
  // -1 means that no row differed.
  int left = box.w, right = -1, top = box.h, bottom = -1;
  const auto row_bytes = static_cast<std::size_t>(box.w * bytes_per_pixel);
  for (int y = 0; y < box.h; ++y) {
    const std::uint8_t* a = data.data() + static_cast<std::size_t>(y) * row_bytes;
    const std::uint8_t* b = other.data.data() + static_cast<std::size_t>(y) * row_bytes;
    if (std::memcmp(a, b, row_bytes) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    for (int x = 0; x < box.w; ++x) {
      if (std::memcmp(a + x * bytes_per_pixel, b + x * bytes_per_pixel,
                      static_cast<std::size_t>(bytes_per_pixel)) == 0)
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  if (bottom < 0) return {};
  // Back to the coordinates of box: with box at (10, 20) and differences at x 3 and 5 of row 2,
  // the result is {13, 22, 3, 1}.
  return {box.x + left, box.y + top, right - left + 1, bottom - top + 1};
}

Pixels Pixels::crop(const Box& part) const {
  // part uses the same coordinates as box and must lie within it, as nothing here clips. With
  // box.x 10, part.x 12 and 4 bytes per pixel, each row is copied from byte 8.
  Pixels p{part, bytes_per_pixel, {}};
  const auto row_bytes = static_cast<std::size_t>(box.w * bytes_per_pixel);
  const auto part_bytes = static_cast<std::size_t>(part.w * bytes_per_pixel);
  for (int y = part.y; y < part.y + part.h; ++y) {
    const std::uint8_t* row = data.data() + static_cast<std::size_t>(y - box.y) * row_bytes +
                              static_cast<std::size_t>((part.x - box.x) * bytes_per_pixel);
    p.data.insert(p.data.end(), row, row + part_bytes);
  }
  return p;
}

Server::Server() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) fail("cannot open the X display");
  // Every key the benchmark types goes to the window it focused.
  XSetErrorHandler(ignore_errors);
  root_ = DefaultRootWindow(display_);
  int error = 0, major = 0, minor = 0, tevent = 0;
  if (!XDamageQueryExtension(display_, &damage_event_, &error)) fail("the X server has no DAMAGE");
  if (!XTestQueryExtension(display_, &tevent, &error, &major, &minor)) fail("the X server has no XTEST");
  // With the redirect mask the server sends map and configure requests here instead of carrying
  // them out. XSync waits until that is in force, before any program is started.
  XSelectInput(display_, root_, SubstructureNotifyMask | SubstructureRedirectMask);
  XSync(display_, False);
}

Server::~Server() { XCloseDisplay(display_); }

bool Server::pending() { return XEventsQueued(display_, QueuedAfterReading) > 0; }

Event Server::handle(XEvent& e) {
  Clock::time_point at = Clock::now();
  if (queued_during_grab_ > 0) {
    --queued_during_grab_;
    at = grab_started_;
  }
  switch (e.type) {
    case MapRequest: {
      const Window w = e.xmaprequest.window;
      XSelectInput(display_, w, StructureNotifyMask);
      damages()[w] = XDamageCreate(display_, w, XDamageReportRawRectangles);
      XMapWindow(display_, w);
      XFlush(display_);
      return {Event::mapped, w, {}, at};
    }
    case MapNotify:
      // Keys go where the focus is, as a window manager would put it.
      if (damages().contains(e.xmap.window)) {
        XSetInputFocus(display_, e.xmap.window, RevertToPointerRoot, CurrentTime);
        XFlush(display_);
      }
      return {};
    case ConfigureRequest: {
      const XConfigureRequestEvent& r = e.xconfigurerequest;
      XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
      XConfigureWindow(display_, r.window, static_cast<unsigned>(r.value_mask), &changes);
      XFlush(display_);
      return {};
    }
    default:
      if (e.type == damage_event_ + XDamageNotify) {
        const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
        return {Event::drawn, d.drawable, d.area, at};
      }
      return {};
  }
}

bool Server::next_within(int quiet_ms, Event& event) {
  // A fixed deadline: events that handle() answers with none do not prolong the wait.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(quiet_ms);
  for (;;) {
    // The queue must be empty before poll(), which sees only the socket and not events Xlib has
    // already read. XPending also flushes waiting requests.
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      event = handle(e);
      if (event.kind != Event::none) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) > 0) XEventsQueued(display_, QueuedAfterReading);
  }
}

Event Server::next(int limit_ms) {
  Event e;
  if (!next_within(limit_ms, e))
    fail("nothing from the program for " + std::to_string(limit_ms / 1000) + " s");
  return e;
}

Pixels Server::grab(Window window, const Box& box) {
  XImage* image = XGetImage(display_, window, box.x, box.y, static_cast<unsigned>(box.w),
                            static_cast<unsigned>(box.h), AllPlanes, ZPixmap);
  // If the window is gone the caller gets this box with no data and 0 bytes per pixel.
  Pixels p{box, 0, {}};
  if (image == nullptr) return p;  // the window went
  p.bytes_per_pixel = image->bits_per_pixel / 8;
  const auto row_bytes = static_cast<std::size_t>(box.w * p.bytes_per_pixel);
  p.data.resize(row_bytes * static_cast<std::size_t>(box.h));
  // Row by row, because the image may pad its lines: 3 pixels of 3 bytes fill 9 bytes of a line
  // that may take 12.
  for (int y = 0; y < box.h; ++y)
    std::memcpy(p.data.data() + static_cast<std::size_t>(y) * row_bytes,
                image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line, row_bytes);
  XDestroyImage(image);
  return p;
}

// Events and replies keep their order on the connection: whatever reached
// us while the image came was drawn before it was read.
std::optional<Pixels> Server::grab_still(Window window, const Box& box) {
  const Clock::time_point started = Clock::now();
  Pixels p = grab(window, box);
  if (XQLength(display_) == 0) return p;
  // A drawing that came while the pixels were read was on the screen by the
  // read's end at the latest, and may have been from its start: timed at the
  // end, it would add the read's own round trip to the program's time. The
  // caller reads seldom between a key's drawings (screen.cpp), since the read
  // also holds up the drawing that comes after it.
  queued_during_grab_ = XQLength(display_);
  grab_started_ = started;
  return std::nullopt;
}

Box Server::size_of(Window window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display_, window, &a)) return {};
  return {0, 0, a.width, a.height};
}

void Server::key(KeySym sym) {
  const KeyCode code = XKeysymToKeycode(display_, sym);
  if (code == 0) fail("the X server's keyboard has no key for " + std::string(XKeysymToString(sym)));
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XFlush(display_);
}

void Server::forget(Window window) {
  const auto it = damages().find(window);
  if (it == damages().end()) return;
  XDamageDestroy(display_, it->second);
  damages().erase(it);
  XSync(display_, False);
  // Drops the events still queued for the dead window, but answers requests, since another program
  // may be waiting on them.
  while (XPending(display_) > 0) {
    XEvent e;
    XNextEvent(display_, &e);
    if (e.type == MapRequest || e.type == ConfigureRequest) handle(e);
  }
}

// Out of every window's way: no tooltip, no highlight under the pointer.
void Server::park_pointer() {
  const Screen* s = DefaultScreenOfDisplay(display_);
  // Screen -1 means the one the pointer is on; the target is the last pixel, (1919, 1079) on a
  // 1920 by 1080 screen.
  XTestFakeMotionEvent(display_, -1, s->width - 1, s->height - 1, CurrentTime);
  XSync(display_, False);
}

}  // namespace bench
