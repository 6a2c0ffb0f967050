// The user's macro folder: $XDG_DATA_HOME/tovalin, else
// ~/.local/share/tovalin (a relative XDG_DATA_HOME counts as unset, as the
// XDG rules say). The installed commands start the programs there.
#pragma once

#include <filesystem>
#include <optional>

namespace shell {

// nullopt when neither XDG_DATA_HOME nor HOME gives one.
std::optional<std::filesystem::path> user_macro_folder();

}  // namespace shell
