/*
 * Reads a file through stream-buffer iterators, so blanks, newlines and zero bytes all survive.
 */
#include "tests/support/file_text.h"

#include <fstream>
#include <iterator>

namespace test_support {

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
