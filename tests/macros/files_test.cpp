// The shipped macro files as files: all seventeen present, each opening with
// a header comment whose first line is one short sentence (the key's
// description), ending with a line end, and every copy of a shared routine
// (Fit, and the exact arithmetic's Parts, Sum, Rounded and Quotient) the same.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/file_text.h"

namespace {

constexpr std::array<const char*, 17> kFiles = {
    "MULTIPLY.CAL", "MINUS.CAL",    "PLUS.CAL",     "DIVIDE.CAL",   "INTEGER.CAL",  "REMAIND.CAL",
    "POWER.CAL",    "PROGRAM1.CAL", "PROGRAM2.CAL", "PROGRAM3.CAL", "PROGRAM4.CAL", "MEMPLUS.CAL",
    "MEMMINUS.CAL", "MEMSTORE.CAL", "MEMRECAL.CAL", "MEMCLEAR.CAL", "DATATYPE.CAL"};

std::string read(const std::string& file) { return test_support::file_text(TOVALIN_SOURCE_DIR "/macros/" + file); }

// The text of the Fit routine, from its comment to its return.
std::string fit_routine(const std::string& text) {
  const size_t start = text.find("/* Fit:");
  if (start == std::string::npos) return "";
  const size_t end = text.find("  return n\n", start);
  return end == std::string::npos ? "" : text.substr(start, end - start);
}

TEST(MacroFiles, EachOpensWithAShortSentenceAndEndsWithALineEnd) {
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const std::string text = read(file);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text.starts_with("/* ")) << "a header comment comes first, no #! line";
    const std::string first = text.substr(3, text.find('\n') - 3);
    EXPECT_LE(first.size(), 76u) << first;
    EXPECT_TRUE(first.ends_with(".")) << first;
    EXPECT_EQ(first.find("*/"), std::string::npos) << "the header goes on past its first line";
    EXPECT_TRUE(text.ends_with("\n"));
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\t'), std::string::npos);
  }
}

TEST(MacroFiles, EveryMacroThatShowsANumberCarriesTheSameFit) {
  const std::string fit = fit_routine(read("PLUS.CAL"));
  ASSERT_FALSE(fit.empty());
  int copies = 0;
  for (const char* file : kFiles) {
    const std::string text = read(file);
    if (text.find("Fit(") == std::string::npos) continue;
    ++copies;
    EXPECT_EQ(fit_routine(text), fit) << file;
  }
  EXPECT_EQ(copies, 12) << "seven operators, P1 to P4 and MR";
}

// A shared routine's text, from its comment to the blank line after it.
std::string routine(const std::string& text, const std::string& name) {
  const size_t start = text.find("/* " + name + ":");
  if (start == std::string::npos) return "";
  const size_t body = text.find(name + ": procedure", start);
  if (body == std::string::npos) return "";
  const size_t end = text.find("\n\n", body);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(MacroFiles, EveryCopyOfASharedRoutineIsTheSame) {
  for (const char* name : {"Parts", "Sum", "Rounded", "Quotient", "Fit"}) {
    std::string first;
    for (const char* file : kFiles) {
      const std::string copy = routine(read(file), name);
      if (copy.empty()) continue;
      if (first.empty()) first = copy;
      EXPECT_EQ(copy, first) << name << " in " << file;
    }
    EXPECT_FALSE(first.empty()) << name;
  }
}

}  // namespace
