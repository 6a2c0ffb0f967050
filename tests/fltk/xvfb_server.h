// A private X server for the backend tests: Xvfb on a display number it
// picks itself, started once for the test binary and ended with it.
#pragma once

#include <sys/types.h>

#include <string>

namespace fltktest {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts Xvfb and waits until it accepts clients; false if it cannot run.
  bool start();
  // ":N", once started.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace fltktest
