// The key sets. A name comes from the command line, the environment or a
// file, and becomes part of a path: only a plain folder name is taken, so
// that no name can reach outside sets/.
#include "macro/key_set.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "macro/tell.h"

namespace macro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view sets_folder = "sets";
constexpr std::size_t max_set_name = 64;

// in_use and kept part ways when TOVALIN_SET picks the set: with "tax" there and "scientific" in
// the state file, in_use is "tax" while kept stays "scientific".
struct Choice {
  std::optional<std::string> asked;  // --set
  std::string in_use;                // empty: the default set
  std::string kept;                  // for the state file
};
Choice& choice() {
  static Choice c;
  return c;
}

std::string known_list() {
  std::string list;
  for (const std::string& name : known_sets()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// Joins the name to the path unchecked, so set_name_valid has to pass first. A failed lookup
// counts as no folder.
bool is_set_folder(std::string_view name) {
  std::error_code error;
  return fs::is_directory(fs::path(sets_folder) / name, error);
}

}  // namespace

bool set_name_valid(std::string_view name) {
  // Refusing a leading dot rules out "." and "..", which the character test below would let
  // through.
  if (name.empty() || name.size() > max_set_name || name.front() == '.') return false;
  return std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

std::vector<std::string> known_sets() {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a missing sets folder gives an empty loop instead of an exception, and
  // the list is then just the default set.
  for (const fs::directory_entry& entry : fs::directory_iterator(sets_folder, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code ignored;
    if (set_name_valid(name) && name != default_set_name && entry.is_directory(ignored)) names.push_back(name);
  }
  std::ranges::sort(names);
  // Goes in after the sort, since a name such as "basic" would otherwise come before it.
  names.insert(names.begin(), std::string(default_set_name));
  return names;
}

void ask_for_set(std::string_view name) { choice().asked = std::string(name); }

void choose_set_at_start(std::string_view kept) {
  Choice& c = choice();
  std::string wanted(kept);
  const char* setting = std::getenv("TOVALIN_SET");
  // Tests whether --set was given, not whether it has text: an empty name still overrides
  // TOVALIN_SET and gives the default set.
  if (c.asked)
    wanted = *c.asked;
  else if (setting != nullptr && *setting != '\0')
    wanted = setting;
  c.in_use.clear();
  // A kept set whose folder is gone stays kept, so it is used again once the folder is back.
  c.kept = kept;
  if (!wanted.empty() && wanted != default_set_name) {
    if (!set_name_valid(wanted))
      tell("'" + wanted + "' is no key set name (known sets: " + known_list() + "); the default set is used");
    else if (!is_set_folder(wanted))
      tell("there is no key set '" + wanted + "' (known sets: " + known_list() + "); the default set is used");
    else
      c.in_use = wanted;
  }
  if (c.asked) c.kept = c.in_use;
}

const std::string& set_in_use() { return choice().in_use; }

const std::string& set_to_keep() { return choice().kept; }

// Does not check the name, so callers pass one that is valid and exists.
void use_set(std::string name) {
  Choice& c = choice();
  c.in_use = name == default_set_name ? std::string() : std::move(name);
  c.kept = c.in_use;
}

std::string macro_file(std::string_view file_name) {
  const std::string& set = set_in_use();
  if (set.empty()) return std::string(file_name);
  const fs::path in_set = fs::path(sets_folder) / set / file_name;
  std::error_code error;
  // symlink_status looks at the link itself; status would follow a dangling link, report not_found
  // and quietly give the default file.
  if (fs::symlink_status(in_set, error).type() != fs::file_type::not_found && !error) return in_set.string();
  return std::string(file_name);
}

std::string window_title(std::string_view program) {
  const std::string& set = set_in_use();
  return set.empty() ? std::string(program) : std::string(program) + " (" + set + ")";
}

}  // namespace macro
