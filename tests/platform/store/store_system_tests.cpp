/*
 * Checks that a world hands out the same store each time, kept as store.sqlite in its data
 * directory, and that a flush reaches that very file.
 */
#include "platform/store/store_system.hpp"

#include <gtest/gtest.h>

#include "support/test_world.hpp"

namespace wh::test {
namespace {

TEST(StoreSystem, GivesTheWorldOneStoreInItsDataDirectory) {
  TestWorld w;
  Store& store = w->system<StoreSystem>().store();
  EXPECT_EQ(&store, &w->system<StoreSystem>().store());
  EXPECT_EQ(store.path(), w.data_dir() / "store.sqlite");
  store.set("level", 5);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(Store(w.data_dir() / "store.sqlite").get("level"), 5);
}

}  // namespace
}  // namespace wh::test
