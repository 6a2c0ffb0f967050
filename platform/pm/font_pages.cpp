#include "platform/pm/font_pages.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace pm {
namespace {

// The libraries that only the font stack loads, by the start of their file name.
constexpr std::array<std::string_view, 7> kFontLibraries = {
    "libfreetype.so", "libfontconfig.so", "libexpat.so", "libpng", "libbrotlidec.so",
    "libbrotlicommon.so", "libbz2.so"};
constexpr std::array<std::string_view, 8> kFontFiles = {".ttf", ".otf", ".ttc", ".otc",
                                                        ".pfb", ".pfa", ".pcf", ".pcf.gz"};

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool of_font_stack(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view name = path.substr(slash + 1);
  for (const std::string_view lib : kFontLibraries)
    if (name.starts_with(lib)) return true;
  for (const std::string_view ext : kFontFiles)
    if (ends_with(name, ext)) return true;
  // fontconfig's caches, mapped when it starts as the desktop has it
  return path.find("/fontconfig/") != std::string_view::npos && name.find(".cache-") != std::string_view::npos;
}

struct Range {
  std::uintptr_t start, end;
};

}  // namespace

void release_font_pages() {
  std::FILE* smaps = std::fopen("/proc/self/smaps", "re");
  if (smaps == nullptr) return;
  std::vector<Range> clean;
  char line[4096];
  Range current{0, 0};
  bool candidate = false;
  while (std::fgets(line, sizeof line, smaps) != nullptr) {
    std::string_view l(line);
    if (!l.empty() && l.back() == '\n') l.remove_suffix(1);
    unsigned long start = 0, end = 0;
    char perms[8] = {};
    int path_at = 0;
    // A mapping's first line: "start-end perms offset dev inode   path".
    if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &start, &end, perms, &path_at) == 3 && path_at > 0) {
      current = {start, end};
      const std::string_view path = l.substr(std::min<std::size_t>(static_cast<std::size_t>(path_at), l.size()));
      candidate = perms[0] == 'r' && perms[1] != 'w' && path.starts_with('/') && of_font_stack(path);
      continue;
    }
    // Pages the process wrote show as anonymous: such a mapping stays whole.
    if (candidate && l.starts_with("Anonymous:")) {
      if (std::strtol(line + std::strlen("Anonymous:"), nullptr, 10) == 0) clean.push_back(current);
      candidate = false;
    }
  }
  std::fclose(smaps);
  for (const Range& r : clean)
    madvise(reinterpret_cast<void*>(r.start), r.end - r.start, MADV_DONTNEED);
}

}  // namespace pm
