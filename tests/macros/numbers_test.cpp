// Every arithmetic macro against exact decimal arithmetic: random operands
// and precisions from tests/numbers/reference.py (Python's decimal module,
// never our macros), each run here through the real interpreter, and the
// answers judged by the same script. The seed is printed; set
// TOVALIN_NUMBERS_SEED to repeat a run, TOVALIN_NUMBERS_COUNT for more cases.
#include "tests/macros/calculator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace macro_test {
namespace {

constexpr const char* kReference = TOVALIN_SOURCE_DIR "/tests/numbers/reference.py";

struct Pipe {
  FILE* file;
  ~Pipe() {
    if (file) pclose(file);
  }
};

// What a command prints on its standard output, and its exit status.
std::pair<std::string, int> run(const std::string& command) {
  Pipe pipe{popen(command.c_str(), "r")};
  if (!pipe.file) return {"", -1};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.file)) out.append(buffer, n);
  const int status = pclose(pipe.file);
  pipe.file = nullptr;
  return {out, status};
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) out.push_back(field);
  return out;
}

// The macro's answer: an operator's or a P key's result, or for M+ and M-
// what the register holds afterwards ("Error" when the macro showed it);
// then the whole result it told (RESULT), or the answer when it told none.
std::string answer(const std::string& file, const std::string& a, const std::string& b) {
  if (file.starts_with("MEM")) {
    put(7, a);
    run_macro(file, {"07", b});
    if (display() == "Error") return "Error";
    return slot(7).value_or("(empty)");
  }
  const std::string shown = run_macro(file, {a, b}).value_or("(no result)");
  return shown + '\t' + told_whole().value_or(shown);
}

TEST(Numbers, EveryResultIsTheExactOneRoundedOnce) {
  const auto [cases, status] = run(std::string("/usr/bin/python3 ") + kReference + " cases");
  ASSERT_EQ(status, 0) << "the reference could not make cases";
  const std::filesystem::path answers =
      std::filesystem::temp_directory_path() / ("tovalin-numbers-" + std::to_string(getpid()) + ".txt");
  {
    std::ofstream out(answers);
    std::istringstream in(cases);
    for (std::string line; std::getline(in, line);) {
      const auto f = fields(line);
      ASSERT_EQ(f.size(), 5u) << line;
      reset_calculator();
      set_precision(f[3]);
      set_engineering(f[4] == "ENGINEERING");
      out << line << '\t' << answer(f[0], f[1], f[2]) << '\n';
    }
  }
  const auto [verdict, wrong] =
      run(std::string("/usr/bin/python3 ") + kReference + " check " + answers.string());
  std::filesystem::remove(answers);
  std::printf("%s", verdict.c_str());
  EXPECT_EQ(wrong, 0) << verdict;
}

}  // namespace
}  // namespace macro_test
