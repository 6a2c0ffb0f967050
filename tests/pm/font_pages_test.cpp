// The font stack's pages given back after the first frame: a clean mapping
// of a font file leaves the process and reads the same afterwards; a page
// the process wrote (as the loader writes a library's relocated data before
// making it read-only) is never dropped; other files are left alone.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pm/font_pages.h"

namespace pmtest {
namespace {

constexpr std::size_t kSize = 64 * 1024;

// Resident kB of the mapping that starts at `at`, from /proc/self/smaps.
long resident_kb(const void* at) {
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (f == nullptr) return -1;
  char line[4096];
  bool ours = false;
  long kb = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    unsigned long start = 0, end = 0;
    if (std::sscanf(line, "%lx-%lx ", &start, &end) == 2 && std::strchr(line, '-') < std::strchr(line, ' ')) {
      ours = start == reinterpret_cast<unsigned long>(at);
      continue;
    }
    if (ours && std::strncmp(line, "Rss:", 4) == 0) {
      kb = std::strtol(line + 4, nullptr, 10);
      break;
    }
  }
  std::fclose(f);
  return kb;
}

class FontPages : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/font_pages_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir_ = folder;
  }
  void TearDown() override {
    for (const std::string& f : files_) unlink(f.c_str());
    rmdir(dir_.c_str());
  }

  // A file of kSize bytes of `fill`, mapped private and read whole.
  char* mapped(const std::string& name, char fill, int prot) {
    const std::string path = dir_ + "/" + name;
    files_.push_back(path);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    const std::string bytes(kSize, fill);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    void* at = mmap(nullptr, kSize, prot, MAP_PRIVATE, fd, 0);
    close(fd);
    EXPECT_NE(at, MAP_FAILED);
    char* p = static_cast<char*>(at);
    volatile char sum = 0;
    for (std::size_t i = 0; i < kSize; i += 4096) sum = static_cast<char>(sum + p[i]);
    maps_.push_back(p);
    return p;
  }

  void unmap_all() {
    for (char* p : maps_) munmap(p, kSize);
    maps_.clear();
  }

  std::string dir_;
  std::vector<std::string> files_;
  std::vector<char*> maps_;
};

TEST_F(FontPages, ACleanFontFileLeavesAndReadsTheSame) {
  char* font = mapped("face.ttf", 'f', PROT_READ);
  ASSERT_GT(resident_kb(font), 0);
  pm::release_font_pages();
  EXPECT_EQ(resident_kb(font), 0);
  EXPECT_EQ(font[0], 'f');
  EXPECT_EQ(font[kSize - 1], 'f');
  unmap_all();
}

TEST_F(FontPages, APageTheProcessWroteStaysAsWritten) {
  char* written = mapped("written.otf", 'o', PROT_READ | PROT_WRITE);
  written[0] = 'w';
  ASSERT_EQ(mprotect(written, kSize, PROT_READ), 0);  // as the loader leaves relocated data
  pm::release_font_pages();
  EXPECT_EQ(written[0], 'w');
  EXPECT_GT(resident_kb(written), 0);
  unmap_all();
}

TEST_F(FontPages, OtherFilesAreLeftAlone) {
  char* other = mapped("notes.txt", 'n', PROT_READ);
  const long before = resident_kb(other);
  ASSERT_GT(before, 0);
  pm::release_font_pages();
  EXPECT_EQ(resident_kb(other), before);
  unmap_all();
}

}  // namespace
}  // namespace pmtest
