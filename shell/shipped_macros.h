// The user's macro folder and the shipped macros it is filled from, in one
// place for the installed command, ./dev run and the key driver.
//
// Filling: a shipped file the folder lacks is copied in. Anything by a
// shipped file's name is the user's, a symbolic link included, even a
// dangling one: nothing is ever written through a link, and a new file is
// made with O_EXCL, so a link that appears meanwhile fails the copy.
//
// Updating, as Debian treats its conffiles: the folder keeps a manifest
// (".tovalin-shipped") of the hash of the shipped text each file came from.
// A file whose text still has that hash was never edited and is replaced by
// a newer shipped text; an edited one is never touched, and the program says
// once, by name, that a newer shipped version exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view manifest_name = ".tovalin-shipped";

// The shipped macros' folder: TOVALIN_SHIPPED_MACROS (set by the installed
// command and ./dev run), when it names an absolute folder.
std::optional<std::filesystem::path> shipped_macro_folder();

// Fills `folder` from `shipped` and updates its unedited files; each line
// for the user goes to standard error as "PROGRAM: LINE". False when the
// folder could not be written (said once).
bool fill_and_update(std::string_view program, const std::filesystem::path& shipped,
                     const std::filesystem::path& folder);

// At a start in the user's macro folder, or a --check of it: fill_and_update
// from the shipped folder, when both are known. Does nothing elsewhere.
void update_from_shipped(std::string_view program, const std::filesystem::path& folder);

// The hash the manifest keeps (64-bit FNV-1a, in hex): it tells an unedited
// file from an edited one, nothing more.
std::string text_hash(std::string_view text);

// The whole text of a regular file that is not a link; nullopt otherwise.
std::optional<std::string> read_plain_file(const std::filesystem::path& file);

}  // namespace shell
