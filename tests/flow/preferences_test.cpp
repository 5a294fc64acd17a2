/*
 * Checks how the player's saved progress and choices pass between the Preferences singleton, the
 * store of the running world and the file behind it. Each test builds its own TestWorld before it
 * touches Preferences, because the singleton reads whichever world is current. Values are set
 * through Preferences or put straight into the store, then read back from the other side. A
 * separate Store opened on the same path shows what has really reached the file.
 */
#include <gtest/gtest.h>

#include <climits>

#include "flow/preferences.hpp"
#include "platform/core/log.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// The ten keys that one save writes together. Tour keys such as "tourlev1" are not among them.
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
  // The getters above ran first, so this also proves that reading a default does not write it.
  for (const char* k : KEYS) EXPECT_FALSE(store_of(w).has(k)) << k;
}

TEST(Preferences, OneChangeWritesAllTenKeysAndReachesTheFile) {
  TestWorld w;
  store_of(w).set("score", 42);  // a value set earlier and not touched by this change
  // The default is 1, so this stores 2, the value the second reader finds below.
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
    // The inner scope destroys this world before the second one is built, so the singleton has to
    // switch stores.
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
  // Any change made through Preferences flushes the whole store, and the waiting tour key goes to
  // the file with it.
  Preferences::Instance().set_Mode(1);
  EXPECT_FALSE(s.has_pending());
  EXPECT_EQ(Store(s.path()).get("tourlev1"), 1);
}

TEST(Preferences, ResetEmptiesTheStoreAndTheKeysReturnAtTheNextSave) {
  TestWorld w;
  Store& s = store_of(w);
  Preferences& p = Preferences::Instance();
  // Both values differ from the default of 1, so the checks after the reset can tell a wiped value
  // from a kept one.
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
  // The save writes the default 1, not the 6 from before the reset, so no old value survived in
  // memory.
  EXPECT_EQ(s.get("levelUnlock"), 1);
}

// Each stored value outside its range is read corrected, the correction
// replaces it in the store, and the log warns once, however often it is read.
TEST(Preferences, StoredValuesOutsideTheirRangeAreCorrectedOnceWhereRead) {
  struct Case {
    const char* key;
    int stored;
    int read;
    int (Preferences::*property)() const;
  };
  // Most values move to the nearer bound: a "level" of 100 reads 10 and INT_MIN reads 1. "mode"
  // differs, as both 2 and -1 read 0, although 1 is a mode that can be set.
  const Case cases[] = {
      {"level", -3, 1, &Preferences::Level},
      {"level", 100, 10, &Preferences::Level},
      {"level", INT_MIN, 1, &Preferences::Level},
      {"levelUnlock", 0, 1, &Preferences::LevelUnlock},
      {"levelUnlock", -5, 1, &Preferences::LevelUnlock},
      {"levelUnlock", 11, 10, &Preferences::LevelUnlock},
      {"curtourlevel", INT_MAX, 4, &Preferences::CurTourLevel},
      {"curtourlevel", -1, 0, &Preferences::CurTourLevel},
      {"rateUs", INT_MAX, Preferences::MAX_RATE_US, &Preferences::RateUs},
      {"rateUs", 0, 1, &Preferences::RateUs},
      {"mode", 2, 0, &Preferences::Mode},
      {"mode", -1, 0, &Preferences::Mode},
      {"quality", 5, 1, &Preferences::Quality},
      {"control", -1, 0, &Preferences::Control},
      {"score", -7, 0, &Preferences::Score},
      {"sword1Unlock", 3, 1, &Preferences::Sword1Unlock},
      {"sword2Unlock", -3, 0, &Preferences::Sword2Unlock},
      {"level", 10, 10, &Preferences::Level},  // in range: untouched, no warning
      {"curtourlevel", 0, 0, &Preferences::CurTourLevel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    TestWorld w;
    store_of(w).set(c.key, c.stored);
    ASSERT_TRUE(store_of(w).flush());
    // Cleared after the store is prepared, so that only warnings from the two reads below are
    // counted.
    Log::clear_capture();
    EXPECT_EQ((Preferences::Instance().*c.property)(), c.read);
    // The second read must find the corrected value in place and add no second warning.
    EXPECT_EQ((Preferences::Instance().*c.property)(), c.read);
    EXPECT_EQ(store_of(w).get(c.key), c.read);
    // The quotes around the key belong to the search text; without them "level" would also match
    // warnings about "curtourlevel".
    const int warnings = Log::count("\"" + std::string(c.key) + "\" holds");
    EXPECT_EQ(warnings, c.stored == c.read ? 0 : 1);
  }
}

}  // namespace
}  // namespace wh::test
