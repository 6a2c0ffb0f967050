/*
 * Stores earlier texts of macro files as numbered files, one folder per macro, and puts them back
 * on request. An edit adds a text through keep_version; a revert picks the text wanted, stores the
 * current one, writes the macro file and only then drops the version it used. That order means a
 * failure part way loses neither text. Nothing is cached between calls: each one lists the folder
 * again, and the numbers in the file names alone give the age.
 */
#include "macro/versions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>
#include <vector>

#include "macro/macro_table.h"
#include "shell/atomic_file.h"
#include "shell/shipped_macros.h"
#include "shell/state_folder.h"
#include "shell/tell.h"

namespace macro {
namespace {

namespace fs = std::filesystem;

// Versions are numbered files: "000007" kept by an edit, "000008-replaced"
// kept by a revert (a revert never puts such a one back, or two reverts
// would only swap two texts).
constexpr std::string_view replaced_suffix = "-replaced";

struct Kept {
  unsigned long number = 0;
  fs::path file;
  bool replaced = false;
};

// Makes the folder when it is missing, even for a caller that only wants to read, so a macro
// without versions gives an empty list and not an error.
std::optional<fs::path> versions_folder(std::string_view name, std::string& error) {
  auto state = shell::state_folder(error);
  if (!state) return std::nullopt;
  const fs::path folder = *state / "versions" / std::string(name);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    error = "cannot make " + folder.string() + (ec ? ": " + ec.message() : "");
    return std::nullopt;
  }
  return folder;
}

// Oldest first; files of other names (a damaged store) are left alone.
std::vector<Kept> kept_in(const fs::path& folder) {
  std::vector<Kept> kept;
  std::error_code ec;
  // A folder that cannot be opened gives an empty range here, the same as one without versions.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    Kept k{0, entry.path(), name.ends_with(replaced_suffix)};
    if (k.replaced) name.resize(name.size() - replaced_suffix.size());
    // Exactly six digits must remain once the suffix is off ("000008-replaced" leaves "000008"),
    // so stoul below cannot throw.
    if (name.size() != 6 || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    k.number = std::stoul(name);
    kept.push_back(k);
  }
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.number < b.number; });
  return kept;
}

bool keep(std::string_view name, std::string_view text, bool replaced, std::string& error) {
  const auto folder = versions_folder(name, error);
  if (!folder) return false;
  std::vector<Kept> kept = kept_in(*folder);
  // Only the newest version is compared, whichever kind it is, and its mark stays as it was. One
  // that cannot be read never compares equal, so the text is stored again.
  if (!kept.empty() && shell::read_plain_file(kept.back().file) == std::string(text)) return true;
  // One past the highest number, not the count: 000003 and 000007 are followed by 000008.
  const unsigned long number = kept.empty() ? 1 : kept.back().number + 1;
  char file[32];
  std::snprintf(file, sizeof file, "%06lu%s", number % 1000000, replaced ? "-replaced" : "");
  if (!shell::replace_file(*folder / file, text, error)) return false;
  kept.push_back({number, *folder / file, replaced});
  std::error_code ec;
  // Runs after the write, so a failed write costs no old version. Edits and replaced texts share
  // the limit: with 20 kept, a new one makes 21 and the oldest goes.
  while (kept.size() > kept_versions) {
    fs::remove(kept.front().file, ec);
    kept.erase(kept.begin());
  }
  return true;
}

}  // namespace

bool keep_version(std::string_view name, std::string_view text, std::string& error) {
  return keep(name, text, false, error);
}

std::optional<std::string> newest_version(std::string_view name) {
  std::string error;
  const auto folder = versions_folder(name, error);
  if (!folder) return std::nullopt;
  const std::vector<Kept> kept = kept_in(*folder);
  // Stops at the newest version an edit kept, even if it cannot be read; revert_text goes on to an
  // older one instead.
  for (auto k = kept.rbegin(); k != kept.rend(); ++k)
    if (!k->replaced) return shell::read_plain_file(k->file);
  return std::nullopt;
}

std::optional<std::string> macro_file_name(std::string_view word) {
  for (const char* name : macro_names) {
    const std::string_view n(name);
    if (n.size() == word.size() && std::equal(n.begin(), n.end(), word.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      return std::string(n);
  }
  return std::nullopt;
}

// With 000005, 000007 and 000008-replaced kept, a revert skips 8, puts back 7, stores the current
// text as 000009-replaced and removes 7; the next revert reaches 5.
Reverted revert_text(const fs::path& folder, std::string_view name, bool shipped,
                     std::string_view in_folder) {
  const std::string relative(in_folder.empty() ? name : in_folder);
  const fs::path file = folder / relative;
  std::error_code ec;
  if (fs::is_symlink(file, ec))
    return {1, std::string(name) + " is a link: it is the user's and is not written through", false};
  // Empty when the macro file cannot be read: then there is nothing to keep, and the revert
  // creates the file.
  const std::optional<std::string> current = shell::read_plain_file(file);
  std::optional<std::string> wanted;
  std::optional<fs::path> used;  // the version put back, dropped afterwards
  std::string error;
  if (shipped) {
    const auto from = shell::shipped_macro_folder();
    if (!from)
      return {1, "the shipped macros' folder is not known: start through the installed command", false};
    wanted = shell::read_plain_file(*from / relative);
    if (!wanted) return {1, "there is no shipped " + relative, false};
  } else if (const auto versions = versions_folder(name, error)) {
    const std::vector<Kept> kept = kept_in(*versions);
    for (auto k = kept.rbegin(); k != kept.rend() && !wanted; ++k) {
      if (k->replaced) continue;
      wanted = shell::read_plain_file(k->file);
      used = k->file;
    }
    if (!wanted) return {1, "no earlier version of " + std::string(name) + " is kept", false};
  } else
    return {1, "cannot read the versions: " + error, false};
  // The version is dropped here too; otherwise each further revert would stop at this same text
  // and never reach an older one.
  if (current == wanted) {
    if (used) fs::remove(*used, ec);
    return {0, std::string(name) + " is already " + (shipped ? "the shipped text" : "that version"), false};
  }
  // May prune the very version being put back if it is the oldest of a full store; its text is
  // already in `wanted`.
  if (current && !keep(name, *current, true, error))
    return {1, "cannot keep the text of " + std::string(name) + " before the revert, so it stays: " + error,
            false};
  if (!shell::replace_file(file, *wanted, error))
    return {1, "cannot write " + std::string(name) + ": " + error, false};
  // Only after the write succeeded, so a failed revert can be repeated. If the removal fails, the
  // next revert finds equal texts and tries it again.
  if (used) fs::remove(*used, ec);
  return {0,
          std::string(name) + (shipped ? " is the shipped text again" : " is back at its previous version") +
              (current ? "; the text it replaced is kept as a version" : ""),
          true};
}

int revert_macro(const fs::path& folder, std::string_view name, bool shipped) {
  const Reverted reverted = revert_text(folder, name, shipped);
  shell::tell(reverted.said);
  return reverted.status;
}

// Status 2 means the words were wrong and nothing was touched; 1 comes from a revert that failed.
std::optional<int> run_revert(const shell::Program& program, std::span<const std::string_view> words) {
  const bool shipped = words.size() == 2 && words[1] == "--shipped";
  if (words.empty() || words.size() > 2 || (words.size() == 2 && !shipped)) {
    shell::tell("usage: " + std::string(program.name) + " --revert NAME [--shipped]");
    return 2;
  }
  const auto name = macro_file_name(words[0]);
  if (!name) {
    shell::tell("--revert: " + std::string(words[0]) + " is none of the macro files");
    return 2;
  }
  // If the current folder cannot be told, the path is empty and the macro's bare name still
  // resolves against it.
  std::error_code ec;
  return revert_macro(fs::current_path(ec), *name, shipped);
}

}  // namespace macro
