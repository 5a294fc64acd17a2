// Level selection on its own scene: the tour keys, the locks, the choices and
// what they store, the panels, the back key and the advertisement.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "ads/ads_manager.hpp"
#include "flow/level_selection.hpp"
#include "menu_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/playable_content.hpp"

namespace wh::test {
namespace {

// The tests here run the real level selection scene and compare what it shows and stores with the
// keys put in the store beforehand. The scene reads those keys as it starts, so a test writes them
// first, enters the scene, and then acts through taps or direct calls on LevelSelection. Panels
// slide for about a second of world time, which is why checks on them come after a run of 1.1 s.
// The tour choice test and the content test build worlds of their own, for a new store in each
// case and for a narrower set of levels.
constexpr int STORY_LEVELS = 10;
constexpr int TOURS = 5;
constexpr const char* MODE_PANEL = "Canvas/ModeSelectPanel";
constexpr const char* LEVEL_PANEL = "Canvas/LevelPanel";
constexpr const char* TOUR_PANEL = "Canvas/TourPanel";
constexpr const char* NEXT = "Canvas/TourPanel/Next";
constexpr const char* ADMOB_INTERSTITIAL = "ShowInterstitial_Admob At Adsmanager";

// Story levels count from 1 in the scene, in these tests and in the stored "level", so n goes into
// the path unchanged.
std::string level_path(int n) {
  return "Canvas/LevelPanel/Grid/Level" + std::to_string(n);
}

// Tours count from 0 in the code and the store but from 1 in the scene: tour_path(1) ends in
// "Tour2" while its unlock key is "tourlev1".
std::string tour_path(int i) {
  return "Canvas/TourPanel/Cards/Tour" + std::to_string(i + 1);
}

std::string lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for a negative char value.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

class Selection : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_run(w); }

  void enter_selection() { enter(w, "LevelSelection"); }
  // Looked up on every call, since entering the scene again builds a new component and a kept
  // reference would point at the old one. The scene must be loaded before the call.
  LevelSelection& sel() {
    return *find_path(w.world(), "Selection")->get_component<LevelSelection>();
  }
  Store& store() { return store_of(w.world()); }
  float mode_panel_y() { return find_path(w.world(), MODE_PANEL)->node().local_position().y; }
  // Reads the child's own flag, whatever its parents are, so locks can be checked while the panel
  // that holds them is still hidden.
  bool child_active(const std::string& button, const char* child) {
    return find_path(w.world(), button + "/" + child)->active_self();
  }

  TestWorld w{1, content_with_every_level_playable()};
};

TEST_F(Selection, FirstVisitCreatesTheTourKeysOnceAndKeepsAnEarlierUnlock) {
  store().set("tourlev2", 1);  // written by a completed level before any visit
  // Flushed here so that anything pending after the visit was written by the visit itself.
  store().flush();
  enter_selection();
  // The default of -1 tells a missing key apart from a stored 0 or 1.
  EXPECT_EQ(store().get(LevelSelection::TOUR_SET_KEY, -1), 1);
  for (int i = 0; i < TOURS; ++i) {
    ASSERT_TRUE(store().has(LevelSelection::tour_key(i))) << i;
    // Only missing keys are created, with 0; tour 2 already had its key and keeps its 1.
    EXPECT_EQ(store().get(LevelSelection::tour_key(i)), i == 2 ? 1 : 0) << i;
    EXPECT_EQ(child_active(tour_path(i), "lock"), i != 2) << i;
  }
  EXPECT_TRUE(store().has_pending()) << "the keys wait for the next save to be flushed";

  // A tour unlocked later is not reset by the next visit, and nothing else moves.
  store().set("tourlev0", 1);
  // Clears both this write and the keys left pending by the first visit, so the check below sees
  // the second visit alone.
  store().flush();
  enter_selection();
  for (int i = 0; i < TOURS; ++i)
    EXPECT_EQ(store().get(LevelSelection::tour_key(i)), i == 0 || i == 2 ? 1 : 0) << i;
  EXPECT_FALSE(store().has_pending()) << "a second visit writes nothing";
  EXPECT_FALSE(child_active(tour_path(0), "lock"));
}

TEST_F(Selection, LevelUnlockThreeOfTenLocksTheRest) {
  store().set("levelUnlock", 3);
  store().flush();
  enter_selection();
  // With 3 stored, levels 1 to 3 are open and 4 to 10 are locked: the bound is inclusive.
  for (int n = 1; n <= STORY_LEVELS; ++n) {
    SCOPED_TRACE(n);
    const bool open = n <= 3;
    Object* tile = find_path(w.world(), level_path(n));
    EXPECT_EQ(tile->get_component<Button>()->interactable, open);
    EXPECT_EQ(child_active(level_path(n), "lock"), !open);
    if (!open) {
      // With the scene's own settings all locked tiles share one picture; the test after this one
      // covers a picture for each level.
      EXPECT_EQ(tile->find_child("lock")->get_component<Image>()->picture, sel().lockSprite);
    }
  }

  // Through the screen: a locked tile ignores the tap, an open one plays.
  ASSERT_TRUE(tap(w, "Canvas/ModeSelectPanel/Story"));
  w.run_for(1.1f);
  // The tap counts as delivered even on a locked tile, so the result alone proves nothing; the
  // unchanged scene and stored level do.
  ASSERT_TRUE(tap(w, level_path(5)));
  EXPECT_EQ(w->scene_name(), "LevelSelection");
  // Nothing has been stored yet, so the default of 1 comes back; a tile that took the tap would
  // have left 5 here.
  EXPECT_EQ(store().get("level", 1), 1);
  ASSERT_TRUE(tap(w, level_path(2)));
  EXPECT_EQ(store().get("level"), 2);
  EXPECT_EQ(store().get("mode"), 0);
  EXPECT_EQ(w->scene_name(), "LoadingScene");
}

// The real scene with its lock settings changed.
nlohmann::json scene_with_locks(bool multiple, int sprites) {
  // Only the in-memory copy is changed; the scene file on disk stays as it is for the other tests.
  std::ifstream in(content_dir() / "scenes" / "LevelSelection.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  for (auto& o : doc["objects"])
    if (o["name"] == "Selection") {
      // Relies on LevelSelection being the first component of the "Selection" object; a component
      // put before it in the scene would receive these settings instead.
      auto& c = o["components"][0];
      c["multipleLocks"] = multiple;
      // The list is emptied first so that it holds exactly the asked number of pictures, named
      // lock0, lock1 and so on.
      c["multipleLockSprite"] = nlohmann::json::array();
      for (int i = 0; i < sprites; ++i)
        c["multipleLockSprite"].push_back("lock" + std::to_string(i));
    }
  return doc;
}

TEST_F(Selection, EachLockedLevelShowsItsOwnPictureWhenTheyDiffer) {
  // Leaves levels 9 and 10 locked. Pictures are indexed from 0, so level 9 must show lock8 and
  // level 10 lock9.
  store().set("levelUnlock", 8);
  store().flush();
  w.load(scene_with_locks(true, STORY_LEVELS).dump());
  w.step();
  for (int n = 9; n <= STORY_LEVELS; ++n)
    EXPECT_EQ(find_path(w.world(), level_path(n) + "/lock")->get_component<Image>()->picture,
              "lock" + std::to_string(n - 1));
  // Four pictures cannot cover ten levels, and the load must fail with an error that names the
  // field.
  const std::string error = w.load_error(scene_with_locks(true, 4).dump());
  EXPECT_NE(error.find("multipleLockSprite"), std::string::npos) << error;
}

TEST_F(Selection, StoryThenTourChoiceHighlightsStoresAndShowsNextOnlyWhenOpen) {
  struct Case {
    int tourlev1;
    bool next_shown;
  };
  // Each case needs its own world: the first leaves its choices in the store, and the second ends
  // in the loading scene.
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.tourlev1);
    TestWorld fresh(1, content_with_every_level_playable());
    start_fresh_run(fresh);
    store_of(fresh.world()).set("tourlev1", c.tourlev1);
    enter(fresh, "LevelSelection");
    LevelSelection& s = *find_path(fresh.world(), "Selection")->get_component<LevelSelection>();

    s.btnSelectLevel(2);
    for (int n = 1; n <= STORY_LEVELS; ++n)
      EXPECT_EQ(find_path(fresh.world(), level_path(n) + "/selectImg")->active_self(), n == 2);
    EXPECT_EQ(store_of(fresh.world()).get("level"), 2);
    EXPECT_EQ(store_of(fresh.world()).get("mode"), 0);

    s.ModeSelect(1);
    fresh.run_for(1.1f);
    // A locked tour can still be chosen, unlike a locked level tile: the choice is highlighted and
    // stored, and only the Next button is held back.
    ASSERT_TRUE(tap(fresh, tour_path(1)));
    for (int i = 0; i < TOURS; ++i)
      EXPECT_EQ(find_path(fresh.world(), tour_path(i) + "/selectImg")->active_self(), i == 1);
    // A locked tour says what opens it; an open one only what it is.
    EXPECT_EQ(s.TourInfoText->text,
              c.tourlev1 == 1 ? s.tourInfo[1] : s.tourInfo[1] + " " + s.tourLockInfo[1]);
    EXPECT_EQ(find_path(fresh.world(), tour_path(1) + "/Opens")->active_self(), c.tourlev1 == 0);
    EXPECT_EQ(store_of(fresh.world()).get("curtourlevel"), 1);
    EXPECT_EQ(store_of(fresh.world()).get("mode"), 1);
    EXPECT_EQ(store_of(fresh.world()).get("level"), 2) << "the story choice stays stored";
    EXPECT_EQ(find_path(fresh.world(), NEXT)->active_self(), c.next_shown);
    if (c.next_shown) {
      ASSERT_TRUE(tap(fresh, NEXT));
      EXPECT_EQ(fresh->scene_name(), "LoadingScene");
    }
  }
}

TEST_F(Selection, EveryTourTextNamesItsAnimal) {
  enter_selection();
  const char* animals[TOURS] = {"deer", "lion", "elephant", "giraffe", "zebra"};
  // The sizes are asserted before the loop indexes the list.
  ASSERT_EQ(sel().tourInfo.size(), size_t(TOURS));
  ASSERT_EQ(sel().TourLevel.size(), size_t(TOURS));
  ASSERT_EQ(sel().levels.size(), size_t(STORY_LEVELS));
  for (int i = 0; i < TOURS; ++i)
    EXPECT_NE(lower(sel().tourInfo[size_t(i)]).find(animals[i]), std::string::npos) << i;
}

struct ModeCase {
  int id;
  // How far the click count must grow, taken as a difference so that earlier clicks do not matter.
  int clicks;
  bool levels_shown;
  bool tours_shown;
  float mode_panel_y;
};

TEST_F(Selection, ModeSelectClicksOpensItsPanelAndSlidesTheModesAway) {
  // Mode 1 opens the tours with two clicks and mode 0 the levels with one. The unknown id 7 still
  // clicks once, but opens nothing and leaves the mode panel where it was.
  const ModeCase cases[] = {
      {1, 2, false, true, LevelSelection::MODE_PANEL_HIDDEN_Y},
      {0, 1, true, false, LevelSelection::MODE_PANEL_HIDDEN_Y},
      {7, 1, false, false, LevelSelection::MODE_PANEL_SHOWN_Y},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.id);
    // Entering again for each case puts the panels and the mode panel back to their starting
    // state.
    enter_selection();
    const int before = clicks(w.world());
    sel().ModeSelect(c.id);
    EXPECT_EQ(clicks(w.world()) - before, c.clicks);
    w.run_for(1.1f);
    EXPECT_EQ(active(w.world(), LEVEL_PANEL), c.levels_shown);
    EXPECT_EQ(active(w.world(), TOUR_PANEL), c.tours_shown);
    EXPECT_FLOAT_EQ(mode_panel_y(), c.mode_panel_y);
  }
}

TEST_F(Selection, BackButtonsSlideTheModesBackBeforeThePanelGoes) {
  enter_selection();
  ASSERT_TRUE(tap(w, "Canvas/ModeSelectPanel/Tours"));
  w.run_for(1.1f);
  const int before = clicks(w.world());
  ASSERT_TRUE(tap(w, "Canvas/TourPanel/Back"));
  // The two runs bracket the hiding: the panel is still there at 0.9 s and gone at 1.1 s.
  w.run_for(0.9f);
  EXPECT_TRUE(active(w.world(), TOUR_PANEL)) << "in view while the modes slide over it";
  w.run_for(0.2f);
  EXPECT_FALSE(active(w.world(), TOUR_PANEL));
  EXPECT_FLOAT_EQ(mode_panel_y(), LevelSelection::MODE_PANEL_SHOWN_Y);
  EXPECT_EQ(clicks(w.world()) - before, 2) << "the back button and the panel's hiding";

  ASSERT_TRUE(tap(w, "Canvas/ModeSelectPanel/Story"));
  w.run_for(1.1f);
  ASSERT_TRUE(tap(w, "Canvas/LevelPanel/Back"));
  w.run_for(1.1f);
  EXPECT_FALSE(active(w.world(), LEVEL_PANEL));
  EXPECT_FLOAT_EQ(mode_panel_y(), LevelSelection::MODE_PANEL_SHOWN_Y);
}

// A second mode tap while the mode panel slides away, and a mode chosen again
// just after Back: one panel in view, and it stays.
TEST_F(Selection, OneModePanelOpensHoweverQuicklyTheModesAreTapped) {
  enter_selection();
  ASSERT_TRUE(tap(w, "Canvas/ModeSelectPanel/Story"));
  w.run_for(0.2f);
  // The second tap lands 0.2 s into the slide. It reaches the button but must not change the mode
  // already chosen, so the levels open and the tours do not.
  ASSERT_TRUE(tap(w, "Canvas/ModeSelectPanel/Tours")) << "still partly in view";
  w.run_for(1.1f);
  EXPECT_TRUE(active(w.world(), LEVEL_PANEL));
  EXPECT_FALSE(active(w.world(), TOUR_PANEL));

  ASSERT_TRUE(tap(w, "Canvas/LevelPanel/Back"));
  w.run_for(0.3f);
  sel().ModeSelect(0);
  // Back was tapped 0.3 s before the new choice, so its hiding would fall due about 0.7 s into
  // this run; 1.5 s goes past that and past the new slide.
  w.run_for(1.5f);
  EXPECT_TRUE(active(w.world(), LEVEL_PANEL)) << "the Back's late hiding was called off";
  EXPECT_FALSE(active(w.world(), TOUR_PANEL));
  EXPECT_FLOAT_EQ(mode_panel_y(), LevelSelection::MODE_PANEL_HIDDEN_Y);
}

// Levels and tours whose content the gameplay scene lacks: shown, marked and
// impossible to start, whatever is unlocked.
TEST(SelectionContent, LevelsWithoutContentAreNotYetAvailable) {
  // Levels are given from 1 and tours from 0: story levels 1 and 3 and the second tour card have
  // content.
  const LevelContentFolder content({1, 3}, {1});
  TestWorld w(1, content.path());
  start_fresh_run(w);
  Store& s = store_of(w.world());
  // Everything is unlocked, so a tile that stays shut can only be shut for want of content.
  s.set("levelUnlock", 10);
  for (int i = 0; i < TOURS; ++i) s.set(LevelSelection::tour_key(i), 1);
  s.flush();
  enter(w, "LevelSelection");
  for (int n = 1; n <= STORY_LEVELS; ++n) {
    const bool playable = n == 1 || n == 3;
    EXPECT_EQ(find_path(w.world(), level_path(n))->get_component<Button>()->interactable, playable)
        << n;
    EXPECT_EQ(find_path(w.world(), level_path(n) + "/unavailable")->active_self(), !playable) << n;
  }
  LevelSelection& sel = *find_path(w.world(), "Selection")->get_component<LevelSelection>();
  for (int i = 0; i < TOURS; ++i) {
    SCOPED_TRACE(i);
    sel.btnSelectTourLevel(i);
    const bool playable = i == 1;
    EXPECT_EQ(find_path(w.world(), NEXT)->active_self(), playable);
    EXPECT_EQ(find_path(w.world(), tour_path(i) + "/unavailable")->active_self(), !playable);
    EXPECT_EQ(sel.TourInfoText->text,
              playable ? sel.tourInfo[size_t(i)]
                       : sel.tourInfo[size_t(i)] + " " + LevelSelection::UNAVAILABLE_INFO);
  }
}

TEST_F(Selection, BackKeyLeavesThePanelInViewThenTheScreen) {
  enter_selection();
  sel().ModeSelect(0);
  w.run_for(1.1f);
  // The first press acts like the panel's Back button, with the same slide to wait for; with no
  // panel open, the next one leaves the scene.
  press_key(w, Key::Escape);
  w.run_for(1.1f);
  EXPECT_FALSE(active(w.world(), LEVEL_PANEL));
  EXPECT_FLOAT_EQ(mode_panel_y(), LevelSelection::MODE_PANEL_SHOWN_Y);
  EXPECT_EQ(w->scene_name(), "LevelSelection");
  press_key(w, Key::Escape);
  EXPECT_EQ(w->scene_name(), "MainMenu");
}

TEST_F(Selection, AsksForAnAdmobInterstitialOneSecondAfterItStarts) {
  // The manager as the first scene leaves it, with its request lines on.
  w.load(R"({"objects": [{"name": "Start"}]})");
  // The manager has to exist before its request lines are switched on.
  ASSERT_NE(AdsManager::instance(), nullptr);
  log_ad_requests();
  w.step();
  enter_selection();
  // Drops the lines captured so far, so the counts below cover this visit only.
  Log::clear_capture();
  w.run_for(0.9f);
  EXPECT_EQ(Log::count(ADMOB_INTERSTITIAL), 0);
  w.run_for(0.2f);
  EXPECT_EQ(Log::count(ADMOB_INTERSTITIAL), 1);
  // Long enough for a request repeated each second to show up again.
  w.run_for(2.0f);
  EXPECT_EQ(Log::count(ADMOB_INTERSTITIAL), 1) << "once per visit";
}

TEST_F(Selection, SideWaveRunsUpTheButtonsAndBackEveryFifthOfASecond) {
  enter_selection();
  ASSERT_EQ(sel().Buttons.size(), 2u);
  auto tilt = [&](int i) {
    const float z = sel().Buttons[size_t(i)]->node().local_euler().z;
    // Euler angles read back from 0 to 360, so a tilt of -5 degrees arrives as 355 and is folded
    // back to -5.
    return z > 180 ? z - 360 : z;
  };
  sel().SideANimUp();
  // At 0.1 s only the first button has moved; the second starts at 0.2 s and is seen tilted at 0.3
  // s.
  w.run_for(0.1f);
  EXPECT_LT(tilt(0), -0.5f) << "the first button tips at once";
  EXPECT_NEAR(tilt(1), 0.0f, 1e-3f) << "the second waits its turn";
  w.run_for(0.2f);
  EXPECT_LT(tilt(1), -0.5f);
  // Up past the end, down past the start, and up again.
  const int expected[] = {1, 0, -1, 0, 1};
  // These samples fall at 0.5, 0.7, 0.9, 1.1 and 1.3 s, between the steps, so a frame more or less
  // does not change the result. The index reaches -1 on the way back, so it is not a valid index
  // into Buttons at every moment.
  for (int id : expected) {
    w.run_for(0.2f);
    EXPECT_EQ(sel().curButtonId, id);
  }
}

}  // namespace
}  // namespace wh::test
