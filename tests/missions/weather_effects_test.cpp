// The rain cycle with its light and thunder, the centre-of-mass marker and
// the glow switch, on headless worlds.
#include <gtest/gtest.h>

#include <vector>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/sound_manager.hpp"
#include "missions/effect.hpp"
#include "missions/rain_system.hpp"
#include "platform/audio/audio.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/light.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 1.0f / 60.0f;

// Rain starts inactive, which the timeline below takes as its first state. No sound manager is in
// the scene, so tests that want thunder add one.
const char* RAIN_SCENE = R"({"objects": [
  {"name": "Sun", "components": [{"type": "Light", "lightType": "Directional"}]},
  {"name": "Rain", "active": false, "components": [{"type": "ParticleEmitter"}]},
  {"name": "Weather", "components": [{"type": "RainSYstem", "dirlight": "Sun", "Rain": "Rain"}]}
]})";

class RainTest : public ::testing::Test {
 protected:
  // The flag is static and outlives a world, so it is cleared before and after a test to keep one
  // test's state from the next.
  void SetUp() override { DontDestroyOnLoad::created = false; }
  void TearDown() override { DontDestroyOnLoad::created = false; }

  // Counts all thunder played so far, not what is sounding now; callers detect a new one by a rise
  // in the count.
  int thunders() {
    int n = 0;
    for (const PlayRecord& p : w->system<Audio>().plays())
      if (p.clip == "thunder") ++n;
    return n;
  }
  Color light() { return w.get("Sun")->get_component<Light>()->color; }
  bool raining() { return raining(w); }
  // Takes the world as a parameter for the test that builds its own worlds instead of using the
  // fixture's.
  static bool raining(TestWorld& t) {
    return t.get("Weather")->get_component<RainSYstem>()->Rain->active_self();
  }

  struct Timeline {
    std::vector<double> rain_on, rain_off, thunder;
  };
  // Steps to `seconds` and notes the game time of every change.
  Timeline run(double seconds) {
    Timeline tl;
    bool was = false;
    int heard = 0;
    for (double now = 0; now < seconds; now += DT) {
      w.step(1, DT);
      const bool on = raining();
      // A change is noted at now + DT, the time after the step that brought it.
      if (on != was) (on ? tl.rain_on : tl.rain_off).push_back(now + DT);
      was = on;
      const int n = thunders();
      if (n != heard) tl.thunder.push_back(now + DT);
      heard = n;
    }
    return tl;
  }

  TestWorld w;
};

void expect_times(const std::vector<double>& got, const std::vector<double>& want,
                  const char* what) {
  // Asserted first, so that the loop below cannot read past the end of a shorter list. It also
  // makes a surplus event fail.
  ASSERT_EQ(got.size(), want.size()) << what;
  // The tolerance of 0.05 s is three frames of 1/60 s.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.05) << what << " " << i;
}

// Rain begins 3 s after the thunder and lasts 65 s; the next thunder follows 93 s after the last:
// 10, 103, 196. The run of 200 s just reaches the third rain at 199 s but not its end at 264 s,
// hence two stops for three starts.
TEST_F(RainTest, CyclesEvery93SecondsWithOneThunderEach) {
  w.load(RAIN_SCENE);
  SoundManager::EnsureExists(w.world());
  const Timeline tl = run(200);
  expect_times(tl.thunder, {10, 103, 196}, "thunder");
  expect_times(tl.rain_on, {13, 106, 199}, "rain on");
  expect_times(tl.rain_off, {78, 171}, "rain off");
}

TEST_F(RainTest, TheLightGreysBeforeTheThunderAndWhitensBeforeTheRainStops) {
  w.load(RAIN_SCENE);
  // The fades run from 5 to 10 s and from 73 to 78 s. Half-way in time the easing has covered
  // three quarters: 1 - 0.75 * 0.5 = 0.625 going down, 0.5 + 0.75 * 0.5 = 0.875 going up. A linear
  // fade would give 0.75 both times.
  struct Stage {
    double at;
    float grey;  // red, green and blue alike
    bool rain;
  };
  // Eased tweens: half-way through a fade is past half-way in colour.
  const Stage stages[] = {{4.9, 1, false},      {7.5, 0.625f, false}, {10.2, 0.5f, false},
                          {12.9, 0.5f, false},  {13.1, 0.5f, true},   {72.9, 0.5f, true},
                          {75.5, 0.875f, true}, {77.9, 1, true},      {78.2, 1, false},
                          {97.9, 1, false}};
  // The clock runs on from stage to stage, so the stages must be listed in rising order of time.
  double now = 0;
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.at);
    while (now < s.at) {
      w.step(1, DT);
      now += DT;
    }
    const Color c = light();
    EXPECT_NEAR(c.r, s.grey, 0.02);
    EXPECT_FLOAT_EQ(c.g, c.r);
    EXPECT_FLOAT_EQ(c.b, c.r);
    EXPECT_FLOAT_EQ(c.a, 1);
    EXPECT_EQ(raining(), s.rain);
  }
}

TEST_F(RainTest, WithoutAThunderClipOrASoundManagerTheRainStillComes) {
  for (bool manager : {false, true}) {
    SCOPED_TRACE(manager);
    // A world of its own for each pass, since the fixture's single one could not start the cycle
    // afresh.
    TestWorld t;
    t.load(RAIN_SCENE);
    if (manager) {
      SoundManager::EnsureExists(t.world());
      // The manager gets a frame to start before its clip is emptied.
      t.step();
      SoundManager::Instance->ThunderClip.clear();
    }
    // Just past the 13 s at which the first rain is due.
    t.run_for(13.2f);
    EXPECT_TRUE(RainTest::raining(t));
    for (const PlayRecord& p : t->system<Audio>().plays()) EXPECT_NE(p.clip, "thunder");
    // SetUp does not run between the passes of this loop, so the flag is cleared by hand.
    DontDestroyOnLoad::created = false;
  }
}

// The marker's local (0, -0.4, 0.6) on a car at (4, 1, 0) gives the world point (4, 0.6, 0.6). The
// collider's own centre would lie at y = 1.5, so the two cannot be confused.
TEST(COMScript, MovesTheCentreOfMassOfItsBodyToTheMarker) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Car", "position": [4, 1, 0], "components": [
      {"type": "RigidBody", "mass": 1000, "useGravity": false},
      {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 4]},
      {"type": "COMScript", "COM": "Car/COM"}],
    "children": [{"name": "COM", "position": [0, -0.4, 0.6]}]},
   {"name": "Plain", "components": [
      {"type": "RigidBody", "mass": 1000, "useGravity": false},
      {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 4]}]}]})");
  w.step(2);
  const RigidBody* car = w.get("Car")->get_component<RigidBody>();
  EXPECT_FALSE(car->automaticCenterOfMass);
  EXPECT_EQ(car->centerOfMass, Vec3(0, -0.4f, 0.6f));
  const Vec3 com = car->worldCenterOfMass();
  EXPECT_NEAR(com.x, 4, 1e-4);
  EXPECT_NEAR(com.y, 0.6, 1e-4);
  EXPECT_NEAR(com.z, 0.6, 1e-4);
  // A body without it keeps the centre of its collider.
  EXPECT_NEAR(w.get("Plain")->get_component<RigidBody>()->worldCenterOfMass().y, 0.5, 1e-4);
}

// The refusal comes while the scene loads, and its message has to name the component so that a
// content author can find it.
TEST(COMScript, AMarkerThatIsNotAChildOfTheBodyIsRefused) {
  TestWorld w;
  const std::string err = w.load_error(R"({"objects": [{"name": "Car", "components": [
      {"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "COMScript", "COM": "Elsewhere"}]},
    {"name": "Elsewhere"}]})");
  EXPECT_NE(err.find("COMScript"), std::string::npos) << err;
}

TEST(Effect, EachGlowShowsOnItsOwnAndOnlyDestroyHidesThem) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Fx", "components": [{"type": "Effect",
      "Glow_InPrefab": "Fx/In", "Glow_OutPrefab": "Fx/Out", "GlowPrefab": "Fx/Steady"}],
    "children": [{"name": "In"}, {"name": "Out"}, {"name": "Steady"}]}]})");
  w.step();
  auto* effect = w.get("Fx")->get_component<Effect>();
  // One digit per glow in the order in, out, steady, so "101" means that in and steady show. It
  // reads each object's own switch.
  auto shown = [&] {
    std::string s;
    for (const ObjRef* o : {&effect->Glow_InPrefab, &effect->Glow_OutPrefab, &effect->GlowPrefab})
      s += o->get()->active_self() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "000") << "all hidden at start-up";
  effect->Glow_In();
  EXPECT_EQ(shown(), "100");
  effect->Glow_In();
  // Half a second of frames shows that a repeated call neither toggles the glow nor lets it run
  // out.
  w.step(30);
  EXPECT_EQ(shown(), "100") << "a second Glow_In keeps it on";
  effect->Glow();
  EXPECT_EQ(shown(), "101") << "showing one leaves the other on";
  effect->Glow_Out();
  EXPECT_EQ(shown(), "111");
  // It switches the three objects off but keeps them, so the references remain usable.
  effect->Destroy();
  EXPECT_EQ(shown(), "000");
  EXPECT_NE(effect->Glow_InPrefab.get(), nullptr) << "hidden, not destroyed";
}

}  // namespace
}  // namespace wh::test
