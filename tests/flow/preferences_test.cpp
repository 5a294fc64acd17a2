#include <gtest/gtest.h>

#include "flow/preferences.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

const char* const KEYS[] = {"level",   "curtourlevel", "levelUnlock",  "score",        "rateUs",
                            "control", "mode",         "sword1Unlock", "sword2Unlock", "quality"};

Store& store_of(TestWorld& w) {
  return w->system<StoreSystem>().store();
}

TEST(Preferences, AFreshInstallationShowsTheDefaultsAndStoresNothing) {
  TestWorld w;
  const Preferences& p = Preferences::Instance();
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.LevelUnlock(), 1);
  EXPECT_EQ(p.Mode(), 0);
  EXPECT_EQ(p.CurTourLevel(), 0);
  EXPECT_EQ(p.Quality(), 0);
  EXPECT_EQ(p.RateUs(), 1);
  EXPECT_EQ(p.Control(), 1);
  EXPECT_EQ(p.Score(), 0);
  for (const char* k : KEYS) EXPECT_FALSE(store_of(w).has(k)) << k;
}

TEST(Preferences, OneChangeWritesAllTenKeysAndReachesTheFile) {
  TestWorld w;
  store_of(w).set("score", 42);  // a value set earlier and not touched by this change
  Preferences::Instance().set_RateUs(Preferences::Instance().RateUs() + 1);
  EXPECT_FALSE(store_of(w).has_pending()) << "the change was flushed";

  // A second reader of the same file sees every key with its value.
  Store reader(store_of(w).path());
  for (const char* k : KEYS) EXPECT_TRUE(reader.has(k)) << k;
  EXPECT_EQ(reader.get("rateUs"), 2);
  EXPECT_EQ(reader.get("score"), 42);
  EXPECT_EQ(reader.get("level"), 1);
  EXPECT_EQ(reader.get("levelUnlock"), 1);
  EXPECT_EQ(reader.get("control"), 1);
  EXPECT_EQ(reader.get("mode"), 0);
}

TEST(Preferences, ValuesComeFromTheCurrentWorldsStore) {
  {
    TestWorld first;
    Preferences::Instance().set_Level(7);
    EXPECT_EQ(Preferences::Instance().Level(), 7);
  }
  TestWorld second;  // another data directory: nothing of the first is seen
  EXPECT_EQ(Preferences::Instance().Level(), 1);
}

TEST(Preferences, TourKeysWaitForTheNextSave) {
  TestWorld w;
  Store& s = store_of(w);
  s.set("tourlev1", 1);  // as a tour unlock writes it: no flush of its own
  EXPECT_TRUE(s.has_pending());
  Preferences::Instance().set_Mode(1);
  EXPECT_FALSE(s.has_pending());
  EXPECT_EQ(Store(s.path()).get("tourlev1"), 1);
}

TEST(Preferences, ResetEmptiesTheStoreAndTheKeysReturnAtTheNextSave) {
  TestWorld w;
  Store& s = store_of(w);
  Preferences& p = Preferences::Instance();
  p.set_LevelUnlock(6);
  p.set_Level(4);
  s.set("tourlev0", 1);
  s.set("GDPRPolicy", 1);
  p.Reset();
  EXPECT_FALSE(s.has("tourlev0"));
  EXPECT_FALSE(s.has("GDPRPolicy"));
  EXPECT_FALSE(s.has("level"));
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.LevelUnlock(), 1);
  EXPECT_EQ(Store(s.path()).has("levelUnlock"), false) << "the wipe reached the file";
  p.set_Quality(1);
  for (const char* k : KEYS) EXPECT_TRUE(s.has(k)) << k;
  EXPECT_EQ(s.get("levelUnlock"), 1);
}

}  // namespace
}  // namespace wh::test
