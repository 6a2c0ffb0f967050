// Replacing a file whole: a reader, a crash, a kill or a power cut finds the
// old text or the new one, never a mix. The text goes to a temporary file in
// the same folder, which is flushed to the disk and renamed over the file;
// the folder is flushed too, so that the rename itself survives a power cut.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

// false with one line in `error` when the file could not be replaced; the
// old file is then as it was and no temporary file is left behind.
bool replace_file(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace shell
