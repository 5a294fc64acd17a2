/*
 * The tests draw random elements from small lists, checking that the picks are evenly spread and
 * that an empty list gives a default value and a logged error.
 */
#include "actors/list_extensions.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/log.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

TEST(ListExtensionsTest, PicksEveryElementAboutEquallyOften) {
  TestWorld tw;
  const std::vector<int> list{7, 8, 9, 10};
  std::map<int, int> seen;
  const int picks = 4000;
  for (int i = 0; i < picks; ++i) ++seen[ListExtensions::GetRandomElement(list)];
  ASSERT_EQ(seen.size(), list.size()) << "only elements of the list, each of them";
  for (const auto& [value, count] : seen) {
    // Each of the four values is expected 1000 times with a spread of about 27, so a margin of 150
    // is rarely missed by chance.
    EXPECT_GT(count, picks / 4 - 150) << value;
    EXPECT_LT(count, picks / 4 + 150) << value;
  }
}

TEST(ListExtensionsTest, AnEmptyListIsReportedInsteadOfReadPastItsEnd) {
  TestWorld tw;
  EXPECT_EQ(ListExtensions::GetRandomElement(std::vector<int>{}), 0);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "the list is empty"));
  EXPECT_EQ(ListExtensions::GetRandomElement(std::vector<int>{5}), 5);
}

}  // namespace
}  // namespace wh::test
