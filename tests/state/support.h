// What the state tests share: a place (a macro folder and a state folder)
// that several runs of a calculator use in turn, as a user's machine is used
// day after day, and the key driver run there as a separate process, in the
// foreground or in the background for a kill.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace state_test {

namespace fs = std::filesystem;

class Place {
 public:
  // Copies of the shipped macros; with `open_to_all` both folders can be
  // used by a program run as nobody.
  explicit Place(bool open_to_all = false);
  ~Place();
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

  const fs::path& macros() const { return macros_; }
  const fs::path& state_home() const { return state_home_; }
  fs::path state_file(std::string_view program) const;
  void write_macro(std::string_view name, std::string_view text) const;
  // Writes `program`'s state file as a user or a fault would leave it.
  void write_state(std::string_view program, std::string_view text) const;
  // The file's bytes; empty when it does not exist.
  static std::string read(const fs::path& file);

 private:
  fs::path root_;
  fs::path macros_;
  fs::path state_home_;
};

struct Driven {
  int status = -1;                    // the exit status; -1 when it did not exit
  std::vector<std::string> displays;  // the display after the start and after each key
  std::vector<std::string> errors;    // the lines on standard error
};

// Words that run the driver under other conditions: as the user nobody
// (when this process is root, for whom every folder is writable), or with
// files limited to `blocks` of 512 bytes, a write past it failing as on a
// full disk.
std::vector<std::string> as_nobody();
std::vector<std::string> with_file_limit(int blocks);

// The key driver (TOVALIN_KEYS) with `program` and the blank-separated
// `keys` in the place, its state in the place's state folder, with the
// `settings` ("NAME=value") added, started through the `wrapper` words.
Driven drive(const Place& place, std::string_view program, std::string_view keys,
             const std::vector<std::string>& settings = {}, const std::vector<std::string>& wrapper = {});

// The driver started in the background; killed when it goes if it still runs.
class Running {
 public:
  Running(const Place& place, std::string_view program, std::string_view keys);
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  bool started() const { return pid_ > 0; }
  void kill_hard();  // SIGKILL, as a crash or the user's kill -9 ends it
  void send(int signal);
  // The lines it has printed so far.
  std::vector<std::string> lines() const;
  Driven wait();     // its exit and what it printed

 private:
  pid_t pid_ = -1;
  fs::path out_, err_;
};

// Polls `holds` until it is true or `seconds` have passed; its last answer.
// A deadline for an event, never a fixed time for something to happen.
bool eventually(const auto& holds, int seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return holds();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace state_test
