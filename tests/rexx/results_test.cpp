// Where a result lands: in the caller's buffer only when it and its NUL fit.
#include <string>

#include <gtest/gtest.h>

#include "platform/rexx/result_area.h"
#include "platform/rexx/rexx.h"

using namespace os2;

namespace {

// Runs macros whose result length is known and checks whether rexx::ResultArea finds the result in
// the caller's buffer or elsewhere, with the same text either way. One test tries lengths around
// the size of the offered buffer; the other takes one area through several runs, calling offer()
// anew for each.
struct Case {
  std::size_t length;
  std::size_t offered;
  bool in_place;
};

TEST(Results, InTheBufferOnlyWhenTheNulFitsToo) {
  // clang-format off
  const Case cases[] = {
      {19, 20, true}, {20, 20, false}, {21, 20, false},
      {19, 21, true}, {20, 21, true},  {21, 21, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    // 19 characters and the NUL fill 20 bytes exactly; 20 characters would need 21.
    std::string source = "return copies('7', " + std::to_string(c.length) + ")";
    RXSTRING pair[2] = {{source.size(), source.data()}, {0, nullptr}};
    char buffer[32];
    // The filler shows writes past the offered part. The buffer is larger than the largest offer,
    // 21, so buffer[c.offered] always exists.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    rexx::ResultArea result(std::span(buffer, c.offered));
    SHORT rc = 0;
    ASSERT_EQ(RexxStart(0, nullptr, "R.CAL", pair, nullptr, RXFUNCTION, nullptr, &rc, result.offer()), 0u);
    EXPECT_EQ(result.text(), std::string(c.length, '7')) << c.length << " in " << c.offered;
    EXPECT_EQ(result.in_place(), c.in_place) << c.length << " in " << c.offered;
    if (c.in_place) {
      EXPECT_EQ(buffer[c.length], '\0');
    }
    EXPECT_EQ(buffer[c.offered], '#') << "written past the buffer";
    RexxFreeMemory(pair[1].strptr);
  }
}

TEST(Results, AnAreaOffersItsWholeBufferAgainForEachRun) {
  std::string source = "parse arg n; return copies('x', n)";
  RXSTRING pair[2] = {{source.size(), source.data()}, {0, nullptr}};
  char buffer[11];
  rexx::ResultArea result(buffer);
  SHORT rc = 0;
  // 3 after 30 shows that the buffer is offered again, and 10 after 0 that its full size is: 10
  // and the NUL fill all 11 bytes.
  for (const char* n : {"30", "3", "0", "10"}) {
    RXSTRING arg{std::char_traits<char>::length(n), const_cast<char*>(n)};
    RexxStart(1, &arg, "R.CAL", pair, nullptr, RXFUNCTION, nullptr, &rc, result.offer());
    EXPECT_TRUE(result.has_value());
    EXPECT_EQ(result.text().size(), std::stoul(n));
    EXPECT_EQ(result.in_place(), std::stoul(n) <= 10);  // the 30 is freed by the next offer
  }
  source = "return";
  RexxFreeMemory(pair[1].strptr);
  pair[0] = {source.size(), source.data()};
  // With the old image still in place, the old code would run instead of the new source.
  pair[1] = {0, nullptr};
  RexxStart(0, nullptr, "R.CAL", pair, nullptr, RXFUNCTION, nullptr, &rc, result.offer());
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(result.text(), "");
  RexxFreeMemory(pair[1].strptr);
}

}  // namespace
