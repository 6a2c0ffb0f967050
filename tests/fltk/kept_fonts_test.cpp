// The kept fonts: the faces written are those fontconfig's own fc-match
// gives for the backend's names, and a kept file is used only while it
// holds: another key, a face file that changed, or a line that is not ours
// make the program start fontconfig as usual.
#include <gtest/gtest.h>
// after GoogleTest: X11's macros (None, Bool) clash with it
#include <X11/Xlib.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pm/fltk_fonts.h"
#include "tests/fltk/xvfb_server.h"
#include "tests/support/file_text.h"

namespace fltktest {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// What fontconfig's own tool answers for a name, from its full configuration.
std::string fc_match_file(const std::string& name) {
  const std::string command = "fc-match -f '%{file}' " + name + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

class KeptFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<XvfbServer>();
    if (!server_->start()) return;
    char folder[] = "/tmp/tovalin-fonts-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    cache_ = folder;
    setenv("XDG_CACHE_HOME", folder, 1);
    display_ = XOpenDisplay(server_->display().c_str());
    if (display_ == nullptr) return;
    // Resolved once, by the full configuration, as at a first start.
    pm::fltk::keep_fonts(display_);
    kept_ = test_support::file_text(pm::fltk::kept_fonts_path());
  }
  static void TearDownTestSuite() {
    if (display_ != nullptr) XCloseDisplay(display_);
    std::error_code ignored;
    if (!cache_.empty()) fs::remove_all(cache_, ignored);
    server_.reset();
  }
  void SetUp() override {
    if (display_ == nullptr) GTEST_SKIP() << "Xvfb cannot run here";
  }

  static std::vector<std::string> lines() {
    std::vector<std::string> all;
    std::istringstream in(kept_);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  }

  static inline std::unique_ptr<XvfbServer> server_;
  static inline Display* display_ = nullptr;
  static inline std::string cache_;
  static inline std::string kept_;
};

TEST_F(KeptFonts, KeepsTheFacesFontconfigGivesForTheBackendsNames) {
  EXPECT_EQ(pm::fltk::kept_fonts_path(), cache_ + "/tovalin/fonts");
  const std::vector<std::string> all = lines();
  ASSERT_EQ(all.size(), 4u) << kept_;
  EXPECT_EQ(all[0], "tovalin-fonts 1");
  EXPECT_EQ(all[1].rfind("key ", 0), 0u);
  const std::string names[] = {"sans", "mono"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    std::vector<std::string> fields;
    std::istringstream in(all[2 + i].substr(all[2 + i].find(' ') + 1));
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0], names[i]);
    EXPECT_EQ(fields[2], fc_match_file(names[i]));
    EXPECT_NE(fields[6].find("antialias="), std::string::npos);
    EXPECT_NE(fields[6].find("hintstyle="), std::string::npos);
  }
}

// Each of these leaves fontconfig to start as usual.
TEST_F(KeptFonts, AFileThatNoLongerHoldsIsNotUsed) {
  const fs::path path = pm::fltk::kept_fonts_path();
  const std::vector<std::string> all = lines();
  ASSERT_EQ(all.size(), 4u);
  auto joined = [](const std::vector<std::string>& v) {
    std::string text;
    for (const std::string& line : v) text += line + "\n";
    return text;
  };
  std::vector<std::string> other_key = all;
  other_key[1] = "key 0000000000000000";
  // The face's size is its fifth field.
  std::vector<std::string> changed_face = all;
  std::vector<std::string> fields;
  std::istringstream in(all[2]);
  for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
  ASSERT_EQ(fields.size(), 7u);
  fields[4] = "1";
  changed_face[2] = fields[0];
  for (std::size_t i = 1; i < fields.size(); ++i) changed_face[2] += "\t" + fields[i];
  std::vector<std::string> stray = all;
  stray.push_back("face sans");
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"another key", joined(other_key)},
      {"a face file of another size", joined(changed_face)},
      {"a line that is not ours", joined(stray)},
      {"another header", "tovalin-fonts 2\n" + all[1] + "\n" + all[2] + "\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(path, c.text);
    EXPECT_FALSE(pm::fltk::use_kept_fonts(display_));
  }
  fs::remove(path);
  EXPECT_FALSE(pm::fltk::use_kept_fonts(display_));
  write(path, kept_);
}

// Last: from here on this process draws with the kept faces.
TEST_F(KeptFonts, ZzAFileThatHoldsIsUsed) {
  write(pm::fltk::kept_fonts_path(), kept_);
  EXPECT_TRUE(pm::fltk::use_kept_fonts(display_));
}

}  // namespace
}  // namespace fltktest
