// The whole of a file as bytes, for tests that compare files or read what a
// program wrote. A file that cannot be read gives an empty text: the test's
// own comparison then says what was missing.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

std::string file_text(const std::filesystem::path& file);

}  // namespace test_support
