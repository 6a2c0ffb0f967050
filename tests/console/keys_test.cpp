// tovalin6's own key ids: each operator, program and memory key opens its own
// macro on a right click, as in tovalin4, and runs it; P5 to P8 and H have
// no macro to open.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/pm/headless.h"
#include "tests/console/support.h"
#include "tests/support/file_text.h"

namespace console_test {
namespace {

// Records the file it was given, leaving it as it was.
constexpr std::string_view recording_editor =
    "#!/bin/sh\n"
    "for f in \"$@\"; do :; done\n"
    "printf '%s\\n' \"$f\" >> edited.txt\n";

TEST(Keys, ARightClickOpensEachKeysOwnMacro) {
  Folder folder;
  folder.write("editor.sh", recording_editor);
  const auto here = std::filesystem::current_path();
  std::filesystem::permissions(here / "editor.sh", std::filesystem::perms::owner_all);
  setenv("TOVALIN_EDITOR", (here / "editor.sh").c_str(), 1);
  {
    Tovalin6 calc;
    for (const char* key : {"x",  "-",  "+",  "/",  "%",  "//", "**", "P1", "P2", "P3", "P4",
                            "M+", "M-", "MS", "MR", "MC", "P5", "P6", "P7", "P8", "H"}) {
      pm::click(calc.control(key), 2);
      calc.settle();
    }
  }
  unsetenv("TOVALIN_EDITOR");
  EXPECT_EQ(test_support::file_text(here / "edited.txt"),
            "MULTIPLY.CAL\nMINUS.CAL\nPLUS.CAL\nDIVIDE.CAL\nINTEGER.CAL\nREMAIND.CAL\nPOWER.CAL\n"
            "PROGRAM1.CAL\nPROGRAM2.CAL\nPROGRAM3.CAL\nPROGRAM4.CAL\n"
            "MEMPLUS.CAL\nMEMMINUS.CAL\nMEMSTORE.CAL\nMEMRECAL.CAL\nMEMCLEAR.CAL\n");
}

TEST(Keys, TheOperatorAndMemoryKeysRunTheirMacros) {
  Folder folder;
  folder.write("MEMSTORE.CAL", "parse arg r, v\n'SET' r v\n");
  folder.write("MEMRECAL.CAL", "parse arg r\n'GET' r 'v'\n'DISPLAY' v\n");
  Tovalin6 calc;
  EXPECT_EQ(calc.press("6 x 7 = - 2 = / 4 ="), "6 6 7 42 42 2 40 40 4 10");
  EXPECT_EQ(calc.press("MS 0 3 C MR 0 3"), "10 10 10 0 0 0 10");
}

}  // namespace
}  // namespace console_test
