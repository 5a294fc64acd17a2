/*
 * Checks what GameManager does when a level ends, a button is used, the controls slide or the
 * scene starts. Cases store progress where it matters, load the scene through FlowWorld, call the
 * manager directly and then let time run. Results are read from panel states, Preferences,
 * analytics events and counts of captured log lines. Delays are bracketed by a look shortly before
 * and another shortly after the expected moment, so changing a delay in the flow means changing
 * the matching run_for() values. A new FlowWorld for each case or table row keeps stored progress
 * and log counts apart.
 */
#include <gtest/gtest.h>

#include "flow/game_manager.hpp"
#include "flow/level_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/sound_manager.hpp"
#include "flow/timer.hpp"
#include "flow_fixture.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/log.hpp"
#include "platform/services/review_service.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/canvas_group.hpp"

namespace wh::test {
namespace {

// The ad manager's first line for each request the flow makes (its debug
// lines are on in these tests): an interstitial chain that starts with Unity
// after a completion, with applovin after a failure, and the pause ad.
const char* const COMPLETION_AD = "Show Unity Ad At Adsmanager";
const char* const FAILURE_AD = "ShowAppLovin Interstitial At Adsmanager";
const char* const PAUSE_AD = "ShowChartBoost At Adsmanager";

CanvasGroup& overlay(FlowWorld& w) {
  return *w.obj("Canvas/MapHolder/Frame/Overlay")->get_component<CanvasGroup>();
}

// Null while there is no sound manager, so tests assert on it before they use the volume.
AudioSource* music() {
  return SoundManager::Instance ? SoundManager::Instance->BGMusicSource.get() : nullptr;
}

float local_y(FlowWorld& w, std::string_view path) {
  return w.obj(path)->node().local_position().y;
}

// One row of the unlock table. `reported` equals the unlock stored before the completion, not the
// level played: replaying level 2 with 7 unlocked reports 7. The unlock rises by one only when the
// highest unlocked level is completed, and stops at 10, the number of levels in the default scene.
struct UnlockCase {
  const char* name;
  int level;
  int unlock;
  int unlock_after;
  bool next_shown;
  int reported;  // "level_index" of "level_complete"
};

TEST(GameManagerCompletion, UnlockTable) {
  const UnlockCase cases[] = {
      {"highest unlocked level", 4, 4, 5, true, 4},
      {"earlier level replayed", 2, 7, 7, true, 7},
      {"level 1 replayed", 1, 5, 5, true, 5},
      {"ninth of ten", 9, 9, 10, true, 9},
      {"last level", 10, 10, 10, false, 10},
      {"last level with everything unlocked", 10, 10, 10, false, 10},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    FlowWorld w;
    w.set_progress(c.level, c.unlock);
    w.load_gameplay();
    // The countdown has to be running first, or the later check that completion stops it would
    // prove nothing.
    w.timer().StartTimer();
    w.step(2);
    w.gm().LevelComplete();
    EXPECT_TRUE(w.active("Canvas/pnLevelComplete"));
    EXPECT_TRUE(w.active("Canvas/DialogueBg"));
    EXPECT_FALSE(w.active("Canvas/pnGamePlay"));
    EXPECT_FALSE(w.timer().startTimer);
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), c.unlock_after);
    EXPECT_EQ(Preferences::Instance().Level(), c.level) << "completion does not move the level";
    EXPECT_EQ(w.obj("Canvas/pnLevelComplete/nextButton")->active_self(), c.next_shown);
    const auto complete = w.events("level_complete");
    // ASSERT and not EXPECT, because the next line reads element 0.
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(FlowWorld::level_index(complete[0]), c.reported);
    EXPECT_TRUE(w.events("level_complete1").empty());

    // The second half of the completion comes 2 s later: nothing has happened at 1.9 s, and by 2.1
    // s the audio is paused and the ad requested.
    w.run_for(1.9f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(Log::count(COMPLETION_AD), 0);
    w.run_for(0.2f);
    EXPECT_TRUE(AudioListener::pause());
    // Even levels ask for a review: the rows with levels 2, 4 and 10 expect one request, those
    // with 1 and 9 none.
    EXPECT_EQ(w->system<ReviewService>().requests(), c.level % 2 == 0 ? 1 : 0);
    EXPECT_EQ(Log::count(COMPLETION_AD), 1);
    EXPECT_EQ(Log::count(FAILURE_AD), 0);
  }
}

TEST(GameManagerCompletion, TourUnlockKeysAndTheMessageSwap) {
  // Indexed by level - 1: levels 3, 5, 6, 8 and 10 unlock tours 0 to 4 in that order, and nullptr
  // marks a level that unlocks none.
  const char* const unlocked_by[] = {nullptr,    nullptr, "tourlev0", nullptr, "tourlev1",
                                     "tourlev2", nullptr, "tourlev3", nullptr, "tourlev4"};
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("story level " + std::to_string(level));
    FlowWorld w;
    w.set_progress(level, 10);
    w.load_gameplay();
    w.gm().LevelComplete();
    const char* key = unlocked_by[level - 1];
    for (int t = 0; t < 5; ++t) {
      const std::string k = "tourlev" + std::to_string(t);
      // The test for a null key must come first, since comparing a std::string with a null pointer
      // is undefined.
      EXPECT_EQ(w.store().get(k, 0), key && k == key ? 1 : 0) << k;
    }
    EXPECT_EQ(w.active("Canvas/pnLevelComplete/TourUnlockInfo"), key != nullptr);
    EXPECT_EQ(w.active("Canvas/pnLevelComplete/CongratsText"), key == nullptr);
    if (key) {
      EXPECT_TRUE(w.store().has_pending()) << "the tour key waits for the next save";
    }
  }
}

TEST(GameManagerCompletion, ReplayingAnUnlockingLevelWritesItsTourKeyAgain) {
  FlowWorld w;
  // Written before set_progress(), whose flush comes after it, so the tour counts as unlocked in
  // an earlier run.
  w.store().set("tourlev0", 1);
  w.set_progress(3, 8);
  w.load_gameplay();
  w.gm().LevelComplete();
  EXPECT_EQ(w.store().get("tourlev0"), 1);
  EXPECT_TRUE(w.active("Canvas/pnLevelComplete/TourUnlockInfo"));
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 8);
}

TEST(GameManagerCompletion, ATourChangesNoStoryProgressAndNextGoesToLevelSelection) {
  FlowWorld w;
  // Mode 1 with tour index 2; the event below reports it counted from 1, as 3.
  w.set_progress(4, 6, 1, 2);
  w.load_gameplay();
  w.gm().LevelComplete();
  const auto complete = w.events("level_complete1");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(FlowWorld::level_index(complete[0]), 3);
  EXPECT_TRUE(w.events("level_complete").empty());
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 6);
  EXPECT_EQ(Preferences::Instance().Level(), 4);
  // has() and not get(): the keys must not be written at all, not even as 0.
  for (int t = 0; t < 5; ++t) EXPECT_FALSE(w.store().has("tourlev" + std::to_string(t)));
  EXPECT_TRUE(w.active("Canvas/pnLevelComplete/CongratsText"));
  w.run_for(2.1f);
  EXPECT_EQ(w->system<ReviewService>().requests(), 1) << "stored story level 4 is even";
  w.gm().btn_Next();
  EXPECT_TRUE(w.active("Canvas/pnPleaseWait"));
  // The scene changes in the frame after the button, not inside the call.
  w.step();
  EXPECT_EQ(w->scene_name(), "LevelSelection");
  EXPECT_EQ(Preferences::Instance().Level(), 4);
}

// The first result stands: its panel, event, unlock and ad are the ones that count, whichever call
// follows.
TEST(GameManagerResult, ALevelEndsOnce) {
  {
    SCOPED_TRACE("completion after failure");
    FlowWorld w;
    w.set_progress(3, 3);
    w.load_gameplay();
    w.gm().GameOver();
    w.gm().LevelComplete();
    // The late call still sets its own flag, so isCompleted and isOver do not tell which result is
    // on show; the panels do.
    EXPECT_TRUE(w.gm().isCompleted);
    EXPECT_TRUE(w.active("Canvas/pnGameOver"));
    EXPECT_FALSE(w.active("Canvas/pnLevelComplete"));
    EXPECT_TRUE(w.events("level_complete").empty());
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), 3);
    EXPECT_FALSE(w.store().has("tourlev0"));
    w.run_for(3);
    EXPECT_EQ(Log::count(FAILURE_AD), 1);
    EXPECT_EQ(Log::count(COMPLETION_AD), 0);
  }
  {
    SCOPED_TRACE("failure after completion, then both again");
    FlowWorld w;
    w.set_progress(3, 3);
    w.load_gameplay();
    // GameOver() would set the overlay to full opacity and then fade it, so an untouched 0.25
    // shows that the late failure started neither.
    overlay(w).alpha = 0.25f;
    w.gm().LevelComplete();
    w.gm().GameOver();
    w.gm().LevelComplete();
    w.gm().GameOver();
    EXPECT_TRUE(w.gm().isOver);
    EXPECT_FALSE(w.active("Canvas/pnGameOver"));
    EXPECT_TRUE(w.active("Canvas/pnLevelComplete"));
    EXPECT_EQ(w.events("level_complete").size(), 1u);
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), 4) << "raised once";
    w.run_for(3);
    EXPECT_EQ(overlay(w).alpha, 0.25f) << "no minimap fade";
    EXPECT_EQ(Log::count(FAILURE_AD), 0);
    EXPECT_EQ(Log::count(COMPLETION_AD), 1);
  }
}

TEST(GameManagerResult, GameOverShowsItsPanelAtOnceAndFadesTheMinimapAfterTwoSeconds) {
  FlowWorld w;
  w.set_progress(2, 2);
  w.load_gameplay();
  w.timer().StartTimer();
  w.step(3);
  // Neither 0 nor 1, so that the jump to full opacity can be seen.
  overlay(w).alpha = 0.3f;
  w.gm().GameOver();
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_FALSE(w.timer().startTimer);
  EXPECT_TRUE(w.active("Canvas/pnGameOver"));
  EXPECT_TRUE(w.active("Canvas/DialogueBg"));
  EXPECT_FALSE(w.active("Canvas/pnGamePlay"));
  EXPECT_EQ(Log::count(FAILURE_AD), 1) << "at once";
  EXPECT_EQ(overlay(w).alpha, 1.0f) << "the overlay jumps to full opacity";
  w.run_for(1.9f);
  EXPECT_EQ(overlay(w).alpha, 1.0f);
  // 2.5 s after the failure, inside the fade that begins at 2 s; one second further on it has
  // ended at exactly 0.
  w.run_for(0.6f);
  EXPECT_GT(overlay(w).alpha, 0.0f);
  EXPECT_LT(overlay(w).alpha, 1.0f);
  w.run_for(1.0f);
  EXPECT_EQ(overlay(w).alpha, 0.0f);
  EXPECT_EQ(w.events("level_complete").size(), 0u);
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 2);
}

TEST(GameManagerStart, SetsUpTheScene) {
  FlowWorld w;
  // The clock, audio and quality level get wrong values before the load, so the checks pass only
  // if the start itself resets them.
  w->clock().set_time_scale(0);
  AudioListener::set_pause(true);
  w->app().quality_level = 3;
  w.load_gameplay();
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(w->app().quality_level, 0);
  EXPECT_FALSE(w.active("Canvas/pnPleaseWait"));
  EXPECT_EQ(w.gm().levelManager.get(), &w.lm()) << "found in the scene";
  EXPECT_EQ(w.gm().RootAlpha.get(), &overlay(w));
  EXPECT_EQ(Log::count("HideBanner At Adsmanager"), 1);
  ASSERT_NE(music(), nullptr) << "a sound manager was made from its template";
  EXPECT_EQ(music()->volume, 0.3f);
}

TEST(GameManagerButtons, PauseFreezesTheCountdownAndTheSequencesUntilResume) {
  FlowWorld w;
  w.load_gameplay();
  w.timer().StartTimer();
  // One second of the delay passes before the pause, leaving one to go. After resuming, 1.5 s more
  // reach half a second past its end, where the overlay has begun to show.
  w.gm().ShowMap();  // the overlay comes in 2 s from now
  w.run_for(1);
  w.gm().btn_pause();
  EXPECT_EQ(w->clock().time_scale(), 0.0f);
  EXPECT_TRUE(w.active("Canvas/pnPause"));
  EXPECT_TRUE(w.active("Canvas/DialogueBg"));
  EXPECT_FALSE(w.active("Canvas/pnGamePlay"));
  EXPECT_EQ(Log::count(PAUSE_AD), 1);
  const float left = w.timer().totalTime;
  // run_for() counts unscaled time, so these five seconds pass although the time scale is 0.
  w.run_for(5);
  EXPECT_EQ(w.timer().totalTime, left);
  EXPECT_EQ(overlay(w).alpha, 0.0f) << "the fade waits";
  EXPECT_FALSE(AudioListener::pause()) << "pausing leaves the audio alone";
  w.gm().btn_resume();
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  EXPECT_TRUE(w.active("Canvas/pnGamePlay"));
  EXPECT_FALSE(w.active("Canvas/pnPause"));
  EXPECT_FALSE(w.active("Canvas/DialogueBg"));
  w.run_for(1.5f);
  // The tolerance is three frames of 1/60 s, because run_for() stops on a whole frame.
  EXPECT_NEAR(w.timer().totalTime, left - 1.5f, 0.05f);
  EXPECT_GT(overlay(w).alpha, 0.0f);
}

// The pause comes in the same frame as the completion, so the whole 2 s wait is still ahead after
// resuming, however long the pause lasted.
TEST(GameManagerButtons, PauseHoldsTheCompletionSequence) {
  FlowWorld w;
  w.load_gameplay();
  w.gm().LevelComplete();
  w.gm().btn_pause();
  // The pause ad's own chain may reach Unity too: count from here.
  const int before = Log::count(COMPLETION_AD);
  w.run_for(4);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(Log::count(COMPLETION_AD), before);
  w.gm().btn_resume();
  w.run_for(2.1f);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_EQ(Log::count(COMPLETION_AD), before + 1);
}

// Starts from a paused game, so the time scale of 1 can only come from the menu button. The old
// scene still stands at 0.4 s and the menu is loaded by 0.6 s.
TEST(GameManagerButtons, MainMenuRunsTheClockAgainAndLeavesHalfASecondLater) {
  FlowWorld w;
  w.load_gameplay();
  ASSERT_NE(music(), nullptr);
  w.gm().btn_pause();
  w.gm().btn_MainMenu();
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  EXPECT_TRUE(w.active("Canvas/pnPleaseWait"));
  EXPECT_EQ(music()->volume, 1.0f);
  w.run_for(0.4f);
  EXPECT_EQ(w->scene_name(), "GamePlay");
  w.run_for(0.2f);
  EXPECT_EQ(w->scene_name(), "MainMenu");
}

// One press of Next. `level_after` is the stored level and `scene` the one loaded a frame later;
// the two are separate, since with level 2 not built the level still moves from 1 to 2 while the
// player lands in LevelSelection.
struct NextCase {
  const char* name;
  int level;
  int mode;
  int level_after;
  const char* scene;
  int playable = -1;  // story levels whose roots hold content; -1: all
};

TEST(GameManagerButtons, NextAndReplay) {
  const NextCase cases[] = {
      {"story 9 of 10", 9, 0, 10, "LoadingScene"},
      {"story 1 of 10", 1, 0, 2, "LoadingScene"},
      // Nothing after the last level, or the next one has no content yet: the
      // level selection shows what there is to play.
      {"last story level", 10, 0, 10, "LevelSelection"},
      {"story 1, level 2 not built", 1, 0, 2, "LevelSelection", 1},
      {"story 3 of 4 built", 3, 0, 4, "LoadingScene", 4},
      {"tour", 3, 1, 3, "LevelSelection"},
  };
  for (const NextCase& c : cases) {
    SCOPED_TRACE(c.name);
    FlowWorld w;
    w.set_progress(c.level, 10, c.mode);
    GameplayContent content;
    content.playable_levels = c.playable;
    w.load_gameplay(content);
    w.gm().btn_Next();
    EXPECT_TRUE(w.active("Canvas/pnPleaseWait"));
    EXPECT_EQ(Preferences::Instance().Level(), c.level_after);
    // Read from the store as well, so the new level is known to be there and not only in
    // Preferences.
    EXPECT_EQ(w.store().get("level"), c.level_after);
    w.step();
    EXPECT_EQ(w->scene_name(), c.scene);
  }
  // Replay goes through the loading scene again and leaves both the level and the unlock as they
  // were.
  FlowWorld w;
  w.set_progress(5, 7, 0);
  w.load_gameplay();
  w.gm().btn_Replay();
  EXPECT_TRUE(w.active("Canvas/pnPleaseWait"));
  w.step();
  EXPECT_EQ(w->scene_name(), "LoadingScene");
  EXPECT_EQ(Preferences::Instance().Level(), 5);
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 7);
}

TEST(GameManagerControls, GroupsSlideInAndOutAndStayActive) {
  FlowWorld w;
  w.load_gameplay();
  w.gm().ShowCarControls();
  w.gm().ShowShootingControls();
  w.gm().ShowTeacherControls();
  // A slide takes about a second, and 1.05 s leaves room for its last frame to land exactly on the
  // end height.
  w.run_for(1.05f);
  for (const char* g : {"Canvas/CarControls", "Canvas/ShootingControls", "Canvas/TeacherControls"})
    EXPECT_EQ(local_y(w, g), GameManager::CONTROLS_SHOWN_Y) << g;
  w.gm().HideShootingControls();
  w.run_for(0.5f);
  EXPECT_LT(local_y(w, "Canvas/ShootingControls"), -300.0f) << "on its way";
  w.run_for(0.55f);
  EXPECT_EQ(local_y(w, "Canvas/ShootingControls"), GameManager::CONTROLS_HIDDEN_Y);
  EXPECT_TRUE(w.active("Canvas/ShootingControls"));
  // Hiding one group must not move the others.
  EXPECT_EQ(local_y(w, "Canvas/CarControls"), GameManager::CONTROLS_SHOWN_Y);
}

TEST(GameManagerScene, AMissingOverlayGroupIsRefusedAtLoad) {
  FlowWorld w;
  nlohmann::json scene = FlowWorld::gameplay_scene();
  // A reference into `scene`, so the edits below change what load_error() is given; a copy would
  // leave the scene whole and the load would succeed.
  nlohmann::json& canvas = scene["objects"][0];
  for (nlohmann::json& child : canvas["children"])
    if (child["name"] == "MapHolder") child["children"][1]["children"][0].erase("components");
  const std::string error = w.load_error(scene);
  EXPECT_NE(error.find("RootAlpha"), std::string::npos) << error;
  EXPECT_NE(error.find("/objects/1/components/0"), std::string::npos) << error;

  for (nlohmann::json& child : canvas["children"])
    if (child["name"] == "MapHolder") child["children"].erase(1);
  EXPECT_NE(w.load_error(scene).find("RootAlpha"), std::string::npos);
}

}  // namespace
}  // namespace wh::test
