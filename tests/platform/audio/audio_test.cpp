// Sound sources, the listener and the mixer, heard through mixed samples.
#include "platform/audio/audio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/clip_library.hpp"
#include "platform/core/log.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Music leaves playOnAwake out and so starts on loading; the other two stay silent until a test
// plays them.
constexpr const char* SCENE = R"({"objects": [
  {"name": "Speaker", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"name": "Other", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true}]}]})";

// Refers to the library's own samples without a copy. The result of find() is used unchecked, so
// the name must be one the library has.
const std::vector<float>& samples(const char* clip) {
  return ClipLibrary::instance().find(clip)->samples;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load(SCENE);
    speaker = w.get("Speaker")->get_component<AudioSource>();
    other = w.get("Other")->get_component<AudioSource>();
    music = w.get("Music")->get_component<AudioSource>();
    music->Stop();  // keep the mix to what each test plays
  }

  TestWorld w;
  // Must stay declared after w, which it is taken from: members are initialised in order of
  // declaration. The mixer is there before a scene is loaded.
  Audio& audio = w->system<Audio>();
  AudioSource* speaker = nullptr;
  AudioSource* other = nullptr;
  AudioSource* music = nullptr;
};

// want gives the expected sample for an index. ASSERT_NEAR leaves this function at the first wrong
// sample, so a bad mix is reported once, and the calling test goes on.
void expect_samples(const std::vector<float>& got, auto&& want, const char* what) {
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_NEAR(got[i], want(i), 1e-5) << what << " at sample " << i;
}

TEST_F(AudioTest, TwoOneShotsOverlapAsASum) {
  const auto& click = samples("click");
  speaker->PlayOneShot("click", 0.4f);
  // mix() hands out the next samples and moves each voice on by as many, so the second block
  // starts 300 samples into the first click.
  const auto head = audio.mix(300);
  other->PlayOneShot("click", 0.3f);
  speaker->PlayOneShot("click", 0.2f);  // the same source may overlap itself
  // The two new clicks start together and add up to 0.3 + 0.2 = 0.5, while the first goes on at
  // 0.4 from its sample 300.
  const auto both = audio.mix(600);
  expect_samples(
      head, [&](size_t i) { return 0.4f * click[i]; }, "first alone");
  expect_samples(
      both, [&](size_t i) { return 0.4f * click[300 + i] + 0.5f * click[i]; }, "overlap");
  EXPECT_EQ(audio.voice_count(), 3u);
}

TEST_F(AudioTest, PlayRestartsFromTheStartAndCutsTheClip) {
  const auto& thunder = samples("thunder");
  speaker->clip = "thunder";
  speaker->Play();
  audio.mix(5000);
  speaker->Play();
  // If the old voice had gone on, thunder from sample 5000 would be added to this block.
  const auto restarted = audio.mix(400);
  expect_samples(
      restarted, [&](size_t i) { return thunder[i]; }, "restart");
  // A different clip on the same source cuts the first one too.
  speaker->clip = "click";
  speaker->Play();
  const auto& click = samples("click");
  expect_samples(
      audio.mix(200), [&](size_t i) { return click[i]; }, "cut by click");
  EXPECT_EQ(audio.voice_count(), 1u);
}

TEST_F(AudioTest, GlobalPauseSilencesAndHoldsThePlace) {
  const auto& thunder = samples("thunder");
  speaker->clip = "thunder";
  speaker->Play();
  audio.mix(1000);
  AudioListener::set_pause(true);
  EXPECT_TRUE(AudioListener::pause());
  expect_samples(
      audio.mix(800), [](size_t) { return 0.0f; }, "paused");
  w.step(30);  // the silent device runs on with the frame clock
  EXPECT_TRUE(speaker->isPlaying());
  other->PlayOneShot("click");  // started while paused: waits as well
  expect_samples(
      audio.mix(100), [](size_t) { return 0.0f; }, "paused one-shot");
  AudioListener::set_pause(false);
  const auto& click = samples("click");
  // Thunder goes on at sample 1000 and the click starts at 0, so neither the 900 samples mixed
  // while paused nor the 30 frames moved a voice.
  expect_samples(
      audio.mix(500), [&](size_t i) { return thunder[1000 + i] + click[i]; }, "resumed");
}

TEST_F(AudioTest, VolumeZeroIsSilent) {
  speaker->clip = "engine";
  speaker->loop = true;
  speaker->volume = 0;
  speaker->Play();
  expect_samples(
      audio.mix(500), [](size_t) { return 0.0f; }, "source volume 0");
  EXPECT_TRUE(speaker->isPlaying());

  const auto& engine = samples("engine");
  speaker->volume = 1;
  AudioListener::set_volume(0.5f);
  // The index starts at 500: unlike a paused voice, one at volume 0 keeps moving. The new volumes
  // also reach a voice that already plays, with no new Play().
  expect_samples(
      audio.mix(500), [&](size_t i) { return 0.5f * engine[500 + i]; }, "half");
  AudioListener::set_volume(0);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  expect_samples(
      audio.mix(500), [](size_t) { return 0.0f; }, "listener volume 0");
  AudioListener::set_volume(7);  // out of range: clamped
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioTest, PitchChangesSpeedAndLoopWrapsAround) {
  const auto& engine = samples("engine");
  speaker->clip = "engine";
  speaker->loop = true;
  speaker->pitch = 2;
  speaker->Play();
  // At pitch 2 each output sample moves two on in the clip, so these 300 use up 600.
  expect_samples(
      audio.mix(300), [&](size_t i) { return engine[2 * i]; }, "double speed");
  speaker->pitch = 1;
  // The new pitch applies to the playing voice. The subtraction is unsigned, so engine needs at
  // least 900 samples.
  audio.mix(engine.size() - 900);  // from sample 600 to 300 samples before the end
  // The first 300 samples are the clip's tail; at i = 300 the index equals the size and wraps to
  // 0.
  expect_samples(
      audio.mix(600), [&](size_t i) { return engine[(engine.size() - 300 + i) % engine.size()]; },
      "wrap");
  EXPECT_TRUE(speaker->isPlaying());
}

TEST_F(AudioTest, ClipEndsOnTheFrameClockWithoutADevice) {
  speaker->clip = "click";
  speaker->Play();
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_FALSE(audio.has_device());
  // With no device open, stepping frames moves the voices on, and a voice that reaches its end is
  // removed.
  w.run_for(0.1f);  // longer than the click
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(audio.voice_count(), 0u);
}

TEST_F(AudioTest, RecordsWhatEachSourcePlayed) {
  // Music's start on loading is already recorded, so without this the total at the end would be 4.
  audio.clear_plays();
  speaker->clip = "reload";
  speaker->volume = 0.8f;
  speaker->Play();
  speaker->PlayOneShot("dart", 0.5f);
  other->PlayOneShot("click");
  const auto plays = audio.plays_of(*speaker);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "reload");
  EXPECT_FALSE(plays[0].one_shot);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  EXPECT_EQ(plays[1].clip, "dart");
  EXPECT_TRUE(plays[1].one_shot);
  // A one-shot's own volume is multiplied by its source's: 0.5 x 0.8 = 0.4.
  EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
  EXPECT_EQ(plays[0].source, "Speaker");
  EXPECT_EQ(audio.plays().size(), 3u);
}

TEST(AudioSource, PlayOnAwakeAndDisableStops) {
  // The fixture would not do here, as its SetUp() stops the music that this test checks.
  TestWorld fresh;
  fresh.load(SCENE);
  Audio& a = fresh->system<Audio>();
  AudioSource* m = fresh.get("Music")->get_component<AudioSource>();
  EXPECT_TRUE(m->isPlaying());
  ASSERT_EQ(a.plays().size(), 1u);
  EXPECT_EQ(a.plays()[0].clip, "music");
  fresh.get("Music")->set_active(false);
  EXPECT_FALSE(m->isPlaying());
  m->Play();  // disabled: refused with a warning, nothing plays
  EXPECT_FALSE(m->isPlaying());
  EXPECT_TRUE(Log::contains("cannot play while its source is disabled"));
}

TEST_F(AudioTest, UnknownClipsAreRefusedOrSilent) {
  // In content an unknown clip makes the load fail. Asked for from code, it is logged once however
  // often it is repeated, and nothing plays.
  const std::string error = w.load_error(
      R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "trumpet"}]}]})");
  EXPECT_NE(error.find("no audio clip named \"trumpet\""), std::string::npos) << error;
  speaker->PlayOneShot("kazoo");
  speaker->PlayOneShot("kazoo");
  speaker->clip = "";
  speaker->Play();  // no clip set: silent, as the game expects of unset clips
  EXPECT_EQ(Log::count("no clip named \"kazoo\""), 1);
  EXPECT_EQ(audio.voice_count(), 0u);
}

TEST(ClipLibrary, EveryClipIsMadeAndLoopsJoinUp) {
  for (std::string_view name : ClipLibrary::names()) {
    SCOPED_TRACE(std::string(name));
    const AudioClip* c = ClipLibrary::instance().find(name);
    ASSERT_TRUE(c);
    ASSERT_FALSE(c->samples.empty());
    float peak = 0;
    for (float s : c->samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
  }
  // Looping clips: the jump from the last sample to the first is no larger than a normal step.
  for (const char* name : {"engine", "turbo", "music", "music_menu"}) {
    const auto& s = samples(name);
    float max_step = 0;
    // The largest step between neighbours inside the clip is the measure, as a bigger jump at the
    // seam would be heard as a click on each loop.
    for (size_t i = 1; i < s.size(); ++i) max_step = std::max(max_step, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), max_step) << name;
  }
  // The test that runs the frame clock for 0.1 s relies on this bound.
  EXPECT_LT(ClipLibrary::instance().find("click")->length_seconds(), 0.1f);
  EXPECT_GT(ClipLibrary::instance().find("thunder")->length_seconds(), 2.0f);
  EXPECT_FALSE(ClipLibrary::has("trumpet"));
}

TEST(AudioDevice, OpensUnderTheDummyDriverAndMixesOnItsThread) {
  // Has to come before open_device(), as SDL reads the variable when it picks a driver.
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
  TestWorld w;
  Audio& audio = w->system<Audio>();
  ASSERT_TRUE(audio.open_device());
  EXPECT_EQ(audio.device_driver(), "dummy");
  AudioSource* s = w->create_object("S")->add_component<AudioSource>();
  s->clip = "engine";
  s->loop = true;
  // The device's thread mixes while this thread starts, changes and stops voices.
  for (int i = 0; i < 200; ++i) {
    s->Play();
    s->PlayOneShot("click");
    s->pitch = 1.0f + float(i % 5) * 0.1f;
    w.step(1);
    if (i % 7 == 0) s->Stop();
  }
  // Nothing on this thread mixes while the device is open: a short click
  // that ends while no frame is stepped was played through by the device's thread.
  s->Stop();
  const auto wait_for_silence = [&] {
    // At most 1000 waits of 10 ms, so a device that mixes nothing fails the test after about ten
    // seconds and does not hang it.
    for (int i = 0; i < 1000 && audio.voice_count() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  // Works only after the Stop() above, since the looping engine never ends by itself.
  wait_for_silence();  // the loop's clicks
  s->PlayOneShot("click");
  ASSERT_EQ(audio.voice_count(), 1u);
  wait_for_silence();
  EXPECT_EQ(audio.voice_count(), 0u) << "the device's thread mixed nothing";
  audio.close_device();
  EXPECT_FALSE(audio.has_device());
}

}  // namespace
}  // namespace wh::test
