/*
 * Checks that one SoundManager lives on through scene changes and that its click source plays one
 * sound at a time. The tests load a bare scene, call EnsureExists and step a few frames before
 * using the instance. They then judge the result by the audio system's record of plays and its
 * count of voices.
 */
#include <gtest/gtest.h>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/sound_manager.hpp"
#include "platform/audio/audio.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  // The flag is static, so it is cleared before and after each test to keep one test's manager
  // from affecting the next.
  void SetUp() override { DontDestroyOnLoad::created = false; }
  void TearDown() override { DontDestroyOnLoad::created = false; }

  // Counts how often a clip was started, not whether it sounds now, so a restart of the music
  // would show as 2.
  int plays_of(const std::string& clip) {
    int n = 0;
    for (const PlayRecord& p : w->system<Audio>().plays())
      if (p.clip == clip) ++n;
    return n;
  }
  TestWorld w;
};

TEST_F(SoundManagerTest, OneManagerAcrossScenesAndTheMusicDoesNotRestart) {
  w.load(R"({"objects": [{"name": "Menu"}]})");
  SoundManager::EnsureExists(w.world());
  w.step(2);
  ASSERT_NE(SoundManager::Instance, nullptr);
  SoundManager* first = SoundManager::Instance;
  EXPECT_EQ(plays_of("music"), 1);
  // This pointer is used again after the second load, which works only because the manager and its
  // source outlive the scene.
  AudioSource* music = first->BGMusicSource.get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());

  w.load(R"({"objects": [{"name": "Other"}]})");
  SoundManager::EnsureExists(w.world());
  w.step(2);
  EXPECT_EQ(SoundManager::Instance, first);
  EXPECT_EQ(plays_of("music"), 1) << "the music goes on from scene to scene";
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, AClickCutsAThunderOnTheSameSource) {
  w.load(R"({"objects": [{"name": "Menu"}]})");
  SoundManager::EnsureExists(w.world());
  w.step(2);
  SoundManager* sm = SoundManager::Instance;
  ASSERT_NE(sm, nullptr);
  sm->ThunderSound();
  w.step(2);
  AudioSource* src = sm->srcBtnClick.get();
  ASSERT_TRUE(src->isPlaying());
  EXPECT_EQ(src->clip, "thunder");
  // Taken while the thunder sounds; an equal count after the click means the click replaced it and
  // did not add a voice.
  const size_t voices = w->system<Audio>().voice_count();
  sm->ClickSound();
  w.step();
  EXPECT_EQ(src->clip, "click");
  EXPECT_EQ(w->system<Audio>().voice_count(), voices) << "the thunder stopped for the click";
  EXPECT_EQ(w->system<Audio>().plays_of(*src).size(), 2u);
  sm->BtnClickClip.clear();
  sm->ClickSound();  // no clip: silent, nothing changes
  EXPECT_EQ(w->system<Audio>().plays_of(*src).size(), 2u);
}

}  // namespace
}  // namespace wh::test
