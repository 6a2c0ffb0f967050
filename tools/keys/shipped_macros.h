// The key driver's fallback for a folder without macros: run in a copy of the
// shipped macros/ instead, so that `./dev keys tovalin4 2 + 3 =` from the
// project folder (or any other) computes as the README shows. A copy, not the
// shipped folder itself, so that an edit (right:KEY) or a macro that writes
// files cannot change the source tree.
#pragma once

#include <filesystem>
#include <string_view>

namespace keys {

// Names the shipped folder as the installed command does
// (TOVALIN_SHIPPED_MACROS), unless it is named already.
void name_shipped_folder();

class ShippedMacros {
 public:
  ShippedMacros() = default;
  ~ShippedMacros();
  ShippedMacros(const ShippedMacros&) = delete;
  ShippedMacros& operator=(const ShippedMacros&) = delete;

  // When the current folder holds none of the shipped files whose names end
  // in `suffix` (".CAL", ".TVL"; empty for a program without files), makes a
  // copy of the shipped folder, enters it and says so in one line on standard
  // error. False, with a message, when that fails.
  bool enter_if_missing(std::string_view program, std::string_view suffix);

 private:
  std::filesystem::path copy_;
};

}  // namespace keys
