// The kept fonts file, one line each:
//   tovalin-fonts 1
//   key HEX              what the faces were resolved under (see the key)
//   face NAME<TAB>FAMILY<TAB>FILE<TAB>INDEX<TAB>SIZE<TAB>MTIME<TAB>SETTINGS
// NAME is FLTK's font name ("sans", "mono"), FAMILY the face's family, and
// SETTINGS the rendering the configuration chose, as name=number pairs.
// Anything else in the file, or a face file that changed, makes it not hold.
#include "platform/pm/fltk_fonts.h"

#include <X11/Xft/Xft.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/fltk_look.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

namespace pm::fltk {

namespace {

constexpr std::string_view header = "tovalin-fonts 1";

// The names the backend draws with: FL_HELVETICA and FL_COURIER.
constexpr std::array<const char*, 2> names{"sans", "mono"};

// The rendering settings the configuration gives a face, all numbers.
struct Setting {
  const char* name;
  bool boolean;
};
constexpr std::array<Setting, 8> settings{{
    {FC_ANTIALIAS, true},
    {FC_HINTING, true},
    {FC_HINT_STYLE, false},
    {FC_AUTOHINT, true},
    {FC_RGBA, false},
    {FC_LCD_FILTER, false},
    {FC_EMBEDDED_BITMAP, true},
    {FC_EMBOLDEN, true},
}};

struct Face {
  std::string name, family, file;
  int index = 0;
  long long size = 0, mtime = 0;
  std::vector<std::pair<std::string, int>> rendering;
};

std::uint64_t fnv(std::uint64_t hash, std::string_view text) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string home_or(const char* variable, const char* below_home) {
  const std::string set = env(variable);
  if (!set.empty()) return set;
  const std::string home = env("HOME");
  return home.empty() ? std::string() : home + "/" + below_home;
}

std::optional<std::pair<long long, long long>> size_and_mtime(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return std::pair{static_cast<long long>(st.st_size),
                   static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// What fontconfig's answer depends on: its configuration files and folders
// (a folder's time changes as files come and go, and installing a font
// rewrites the caches), its environment, the locale and the X resources
// (Xft.* settings, Xft.dpi), and the screen's resolution.
std::string key(Display* display) {
  const std::string config = home_or("XDG_CONFIG_HOME", ".config") + "/fontconfig";
  const std::string data = home_or("XDG_DATA_HOME", ".local/share") + "/fonts";
  const std::string cache = home_or("XDG_CACHE_HOME", ".cache") + "/fontconfig";
  const std::string home = env("HOME");
  const std::string file = env("FONTCONFIG_FILE").empty() ? "/etc/fonts/fonts.conf" : env("FONTCONFIG_FILE");
  const std::vector<std::string> paths{file,
                                       "/etc/fonts/conf.d",
                                       config,
                                       config + "/fonts.conf",
                                       config + "/conf.d",
                                       home + "/.fonts.conf",
                                       home + "/.fonts.conf.d",
                                       home + "/.fonts",
                                       data,
                                       cache,
                                       "/var/cache/fontconfig",
                                       "/usr/share/fonts",
                                       "/usr/local/share/fonts"};
  std::uint64_t hash = 14695981039346656037ULL;
  for (const std::string& path : paths) {
    hash = fnv(hash, path);
    if (const auto st = size_and_mtime(path))
      hash = fnv(hash, std::to_string(st->first) + ":" + std::to_string(st->second));
  }
  for (const char* variable : {"FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "LANG", "LANGUAGE", "LC_ALL",
                               "LC_CTYPE", "TOVALIN_SCALE"})
    hash = fnv(fnv(hash, variable), "=" + env(variable));
  if (const char* resources = XResourceManagerString(display)) hash = fnv(hash, resources);
  const int screen = DefaultScreen(display);
  hash = fnv(hash, std::to_string(DisplayWidth(display, screen)) + "/" +
                       std::to_string(DisplayWidthMM(display, screen)));
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::vector<std::string_view> split(std::string_view line, char by) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = line.find(by);
    parts.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return parts;
    line.remove_prefix(at + 1);
  }
}

std::optional<long long> number(std::string_view text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  const std::string s(text);
  char* end = nullptr;
  const long long value = std::strtoll(s.c_str(), &end, 10);
  return end != nullptr && *end == '\0' ? std::optional(value) : std::nullopt;
}

std::optional<Face> parse_face(std::string_view line) {
  if (!line.starts_with("face ")) return std::nullopt;
  const std::vector<std::string_view> f = split(line.substr(5), '\t');
  if (f.size() != 7 || f[0].empty() || f[1].empty() || f[2].empty()) return std::nullopt;
  const auto index = number(f[3]), size = number(f[4]), mtime = number(f[5]);
  if (!index || !size || !mtime) return std::nullopt;
  Face face{std::string(f[0]), std::string(f[1]), std::string(f[2]), static_cast<int>(*index), *size, *mtime, {}};
  if (!f[6].empty()) {
    for (std::string_view pair : split(f[6], ' ')) {
      const std::vector<std::string_view> nv = split(pair, '=');
      const auto value = nv.size() == 2 ? number(nv[1]) : std::nullopt;
      if (!value) return std::nullopt;
      face.rendering.emplace_back(std::string(nv[0]), static_cast<int>(*value));
    }
  }
  return face;
}

std::string read_file(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > 65536) break;  // not ours
  }
  ::close(fd);
  return text;
}

// The kept faces when the file holds for this key and every face file is as
// it was; empty otherwise.
std::vector<Face> read_kept(const std::string& path, const std::string& wanted_key) {
  const std::string text = read_file(path);
  std::vector<std::string_view> lines = split(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() < 3 || lines[0] != header || lines[1] != "key " + wanted_key) return {};
  std::vector<Face> faces;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::optional<Face> face = parse_face(lines[i]);
    if (!face) return {};
    const auto st = size_and_mtime(face->file);
    if (!st || st->first != face->size || st->second != face->mtime) return {};
    faces.push_back(std::move(*face));
  }
  return faces;
}

bool is_boolean(std::string_view name) {
  for (const Setting& s : settings)
    if (name == s.name) return s.boolean;
  return false;
}

// Xft fills in what a pattern does not say from the display's defaults: with
// no configuration rules, that is where the desktop's rendering goes.
void set_rendering(Display* display, const Face& face) {
  FcPattern* defaults = FcPatternCreate();
  for (const auto& [name, value] : face.rendering) {
    if (is_boolean(name))
      FcPatternAddBool(defaults, name.c_str(), value != 0 ? FcTrue : FcFalse);
    else
      FcPatternAddInteger(defaults, name.c_str(), value);
  }
  XftDefaultSet(display, defaults);  // takes the pattern
}

// FLTK's names for its fonts ("sans", with a leading style character) become
// the kept families, which fontconfig finds without any alias rules.
void name_fonts(const std::vector<Face>& faces) {
  static std::string sans, mono;  // FLTK keeps the pointers
  for (const Face& face : faces) {
    if (face.name == "sans") {
      sans = " " + face.family;
      Fl::set_font(FL_HELVETICA, sans.c_str());
    } else if (face.name == "mono") {
      mono = " " + face.family;
      Fl::set_font(FL_COURIER, mono.c_str());
    }
  }
}

// The face and rendering fontconfig gives FLTK for `name`, asked as FLTK
// asks for its plain fonts.
std::optional<Face> resolve(Display* display, const char* name) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_MEDIUM);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, ui_font_size());
  FcResult result = FcResultNoMatch;
  FcPattern* match = XftFontMatch(display, DefaultScreen(display), pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<Face> face;
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  FcBool scalable = FcFalse;
  // Only an outline face looks the same at every size the keypad may ask.
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    const std::string path = reinterpret_cast<const char*>(file);
    const std::string family_name = reinterpret_cast<const char*>(family);
    const auto st = size_and_mtime(path);
    if (st && path.find_first_of("\t\n") == std::string::npos &&
        family_name.find_first_of("\t\n") == std::string::npos) {
      face = Face{name, family_name, path, index, st->first, st->second, {}};
      for (const Setting& s : settings) {
        int value = 0;
        FcBool flag = FcFalse;
        if (s.boolean && FcPatternGetBool(match, s.name, 0, &flag) == FcResultMatch)
          face->rendering.emplace_back(s.name, flag ? 1 : 0);
        else if (!s.boolean && FcPatternGetInteger(match, s.name, 0, &value) == FcResultMatch)
          face->rendering.emplace_back(s.name, value);
      }
    }
  }
  FcPatternDestroy(match);
  return face;
}

bool write_atomically(const std::string& path, const std::string& text) {
  const std::string temporary = path + "." + std::to_string(getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

bool fonts_settled = false;

}  // namespace

std::string kept_fonts_path() {
  const std::string cache = home_or("XDG_CACHE_HOME", ".cache");
  return cache.empty() ? std::string() : cache + "/tovalin/fonts";
}

bool use_kept_fonts(Display* display) {
  if (env("TOVALIN_FONTS") == "desktop") return false;  // fontconfig as it comes, for comparison
  const std::string path = kept_fonts_path();
  if (path.empty()) return false;
  const std::vector<Face> faces = read_kept(path, key(display));
  if (faces.empty()) return false;
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return false;
  bool ok = true;
  for (const Face& face : faces)
    ok = ok && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(face.file.c_str()));
  ok = ok && FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration holds its own reference
  if (!ok) return false;
  set_rendering(display, faces.front());
  name_fonts(faces);
  fonts_settled = true;
  return true;
}

void keep_fonts(Display* display) {
  if (fonts_settled || env("TOVALIN_FONTS") == "desktop") return;
  const std::string path = kept_fonts_path();
  if (path.empty()) return;
  std::string text = std::string(header) + "\nkey " + key(display) + "\n";
  for (const char* name : names) {
    const std::optional<Face> face = resolve(display, name);
    if (!face) return;  // keep all or none: a missing one would fall to another
    text += "face " + face->name + "\t" + face->family + "\t" + face->file + "\t" + std::to_string(face->index) +
            "\t" + std::to_string(face->size) + "\t" + std::to_string(face->mtime) + "\t";
    for (std::size_t i = 0; i < face->rendering.size(); ++i)
      text += (i ? " " : "") + face->rendering[i].first + "=" + std::to_string(face->rendering[i].second);
    text += "\n";
  }
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string parent = folder.substr(0, folder.rfind('/'));
  mkdir(parent.c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  fonts_settled = write_atomically(path, text);
}

}  // namespace pm::fltk
