#include "tests/support/state_home.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace test_support {

namespace {

namespace fs = std::filesystem;

class StateRoot {
 public:
  // A test process started by another (a death test's child) makes its root
  // inside its parent's, which goes with the parent even when the child ends
  // without running its destructors.
  StateRoot() {
    const char* parent = std::getenv(parent_variable);
    const fs::path base =
        parent != nullptr && parent[0] == '/' ? fs::path(parent) : fs::temp_directory_path();
    std::string name = (base / "tovalin-state-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) {
      std::perror("cannot make a state folder for the tests");
      std::abort();
    }
    // Open to be passed through, so that a program run as nobody reaches its own folder.
    ::chmod(name.c_str(), 0711);
    path_ = name;
    ::setenv(parent_variable, name.c_str(), 1);
    ::setenv("XDG_STATE_HOME", fresh("process").c_str(), 1);
  }
  ~StateRoot() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  StateRoot(const StateRoot&) = delete;
  StateRoot& operator=(const StateRoot&) = delete;

  std::string fresh(std::string_view kind, bool open_to_all = false) {
    const fs::path folder = path_ / (std::string(kind) + "-" + std::to_string(++made_));
    fs::create_directory(folder);
    if (open_to_all) fs::permissions(folder, fs::perms::all);
    return folder.string();
  }

 private:
  static constexpr const char* parent_variable = "TOVALIN_TEST_STATE_ROOT";
  fs::path path_;
  std::atomic<int> made_{0};
};

StateRoot& root() {
  static StateRoot the_root;
  return the_root;
}

// Each test starts with a state folder no earlier test has used.
class FreshStatePerTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    ::setenv("XDG_STATE_HOME", root().fresh("test").c_str(), 1);
  }
};

// Made before main, so that nothing a test binary runs sees the caller's folder.
const bool installed = [] {
  root();
  // The listener list owns what it is given.
  testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<FreshStatePerTest>().release());
  return true;
}();

}  // namespace

std::string fresh_state_home(bool open_to_all) { return root().fresh("spawn", open_to_all); }

std::string fresh_state_setting(bool open_to_all) {
  return "XDG_STATE_HOME=" + fresh_state_home(open_to_all);
}

}  // namespace test_support
