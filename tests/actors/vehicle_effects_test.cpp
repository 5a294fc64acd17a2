// The engine model and the car's effects: engine speed and torque, the turbo,
// rear lights, exhaust smoke and the engine and turbo sounds.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "platform/render/light.hpp"
#include "platform/render/particle_emitter.hpp"
#include "vehicle_fixture.hpp"

namespace wh::test {
namespace {

// Each test sets fields on the loaded car and calls the Main() of one part by hand. The world is
// never stepped here, so the values a test sets are not changed by other systems before the part
// reads them.
class VehicleEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load(test_car_scene());
    car = &test_car(w);
  }
  // Finds a component on a named child of the car. It returns a reference to the live component,
  // so changes made by a later Main() show through it.
  template <class T>
  T& part(const char* name) {
    return *w.get(std::string("/Car/") + name)->get_component<T>();
  }

  TestWorld w;
  CarController* car = nullptr;
};

TEST_F(VehicleEffects, EngineSpeedFollowsTheWheelsWithinIdleAndTheLimit) {
  struct Case {
    float wheels_rpm;
    bool shifting;
    float rpm, torque;
  };
  // Torque is the power on the curve x 9549 / (rpm + 1), taken at the limited engine speed. Wheels
  // at 100 rpm are raised to 700, where the curve gives 0.7 x 30 = 21. During a shift currentRpm
  // drops to 700, but the torque still comes from 2000 rpm, where the power is 60.
  const Case cases[] = {
      {1500, false, 1500, 45 * 9549.0f / 1501},   // 45 at 1500 rpm on the default curve
      {100, false, 700, 21 * 9549.0f / 701},      // raised to idle
      {-5000, false, 4200, 97 * 9549.0f / 4201},  // lowered to the limit, either sign
      {2000, true, 700, 60 * 9549.0f / 2001},     // a shift drops the revs, not the torque
  };
  for (const Case& c : cases) {
    car->transmission.toEngineRpm = c.wheels_rpm;
    car->transmission.isShifting = c.shifting;
    car->engine.Main(*car);
    EXPECT_NEAR(car->engine.currentRpm, c.rpm, 1e-2f) << "wheels at " << c.wheels_rpm;
    EXPECT_NEAR(car->transmission.fromEngineTorque, c.torque, 1e-2f)
        << "wheels at " << c.wheels_rpm;
    EXPECT_EQ(car->engine.load, 0) << "no throttle, no load";
  }
}

TEST_F(VehicleEffects, ThrottleAtStandstillRevsTheEngineUp) {
  car->transmission.toEngineRpm = 0;
  car->inputs.yAxis = 1;
  car->inputs.direction = 1;
  car->engine.Main(*car);
  EXPECT_FLOAT_EQ(car->engine.load, 1);
  // Full throttle lifts the engine from its idle of 700 to 1700 although the wheels stand still.
  EXPECT_FLOAT_EQ(car->engine.currentRpm, 700 + 2000.0f / 2);
  car->inputs.yAxis = -0.5f;
  car->inputs.direction = -1;
  car->engine.Main(*car);
  EXPECT_EQ(car->engine.load, 0) << "the load is never negative";
  EXPECT_FLOAT_EQ(car->engine.currentRpm, 700);
}

TEST_F(VehicleEffects, TurboSpinsUpWithTheEngineAndAddsTorque) {
  Engine& e = car->engine;
  e.hasTurbine = true;
  e.turbine.startRpm = 1000;
  car->transmission.toEngineRpm = 2100;
  // Set by hand because the turbine works from the engine speed as it was before this call to
  // Main().
  e.currentRpm = 2100;
  e.Main(*car);
  // Towards 2100 x 100000 / 4200 = 50000 by 0.02 s x 0.5.
  EXPECT_NEAR(e.turbine.rpm, 500, 1e-2f);
  // The torque already includes the turbine speed reached in this same call: 500 of 100000 is
  // 0.005, which times 0.3 adds 0.15 percent.
  const float bare = Engine::getPowerAtRpm(e.powerArray, 2100) * 9549.0f / 2101;
  EXPECT_NEAR(car->transmission.fromEngineTorque, bare * (0.005f * 0.3f + 1), 1e-2f);

  e.turbine.rpm = 200000;
  e.Main(*car);
  EXPECT_FLOAT_EQ(e.turbine.rpm, e.turbine.maxRpm) << "never above its top speed";
  // The wheels still ask for 2100 rpm, yet the turbine stops, because it reads this old value of
  // 900 before Main() brings the engine speed up to date.
  e.currentRpm = 900;
  e.Main(*car);
  EXPECT_EQ(e.turbine.rpm, 0) << "stops below its start rpm";
}

TEST_F(VehicleEffects, RearLightsBrightenInReverseAndWhileBraking) {
  struct Case {
    int gear;
    bool brake;
    float intensity;
  };
  // Gear 0 is reverse and is bright with or without the brake. The other gears are bright only
  // while braking.
  const Case cases[] = {{0, false, 8}, {0, true, 8},  {1, false, 4},
                        {1, true, 8},  {2, false, 4}, {4, true, 8}};
  for (const Case& c : cases) {
    car->transmission.gear = c.gear;
    car->brake = c.brake;
    car->lights.Main(*car);
    EXPECT_EQ(part<Light>("RearLeft").intensity, c.intensity) << "gear " << c.gear;
    EXPECT_EQ(part<Light>("RearRight").intensity, c.intensity) << "gear " << c.gear;
  }
  // With one light missing, neither is touched.
  car->lights.rearRight = Ref<Light>();
  car->transmission.gear = 2;
  car->brake = false;
  car->lights.Main(*car);
  // The last case of the loop, gear 4 with the brake on, left the light at 8. Gear 2 without the
  // brake would have dimmed it to 4, so 8 shows that it was not touched.
  EXPECT_EQ(part<Light>("RearLeft").intensity, 8);
}

TEST_F(VehicleEffects, SmokeIsFasterDarkerAndThickerAtHighRevs) {
  struct Case {
    float rpm;
    float speed, grey, rate;
  };
  // With r = rpm / 4200 the speed is 1 + 4r, the grey 0.6 - r / 3 and the rate 25r. At 2100 rpm r
  // is 0.5, giving 3, 0.43 and 12.5. Alpha is 1 - grey, so darker smoke is also less transparent.
  const Case cases[] = {
      {0, 1, 0.6f, 0},
      {2100, 3, 0.6f - 0.5f / 3, 12.5f},
      {4200, 5, 0.6f - 1.0f / 3, 25},
  };
  ParticleEmitter& exhaust = part<ParticleEmitter>("Exhaust");
  for (const Case& c : cases) {
    car->engine.currentRpm = c.rpm;
    car->smoke.Main(*car);
    EXPECT_FLOAT_EQ(exhaust.startSpeed, c.speed) << c.rpm;
    EXPECT_NEAR(exhaust.startColor.r, c.grey, 1e-5f) << c.rpm;
    EXPECT_EQ(exhaust.startColor.r, exhaust.startColor.g);
    EXPECT_EQ(exhaust.startColor.g, exhaust.startColor.b);
    EXPECT_NEAR(exhaust.startColor.a, 1 - c.grey, 1e-5f) << c.rpm;
    EXPECT_FLOAT_EQ(exhaust.rateOverTime, c.rate) << c.rpm;
  }
  car->smoke.exhaust = Ref<ParticleEmitter>();
  car->smoke.Main(*car);  // nothing to drive: no effect, no failure
}

TEST_F(VehicleEffects, EnginePitchApproachesItsRpmAndVolumeFollowsThrottleAndRevs) {
  AudioSource& engine = part<AudioSource>("EngineSound");
  // The target varies by up to 0.1 either way, so the test checks a range for the pitch and not
  // one value.
  car->engine.currentRpm = 2800;  // (2800 - 700) / 4200 = 0.5: target pitch 1.75 +- 0.1
  car->inputs.yAxis = -1;
  struct Case {
    float time_scale, from;
    float low, high;  // the pitch after one step, for targets 1.65 and 1.85
  };
  // A step covers rate x 0.02 s of the distance to the target. Rising from 1 to between 1.65 and
  // 1.85 at 8 per second is 0.16 of the way, so the pitch lands between 1.104 and 1.136. The 0.02
  // s is not shortened in slow motion: 15 x 0.02 = 0.3.
  const Case cases[] = {
      {1, 1, 1 + 0.65f * 0.16f, 1 + 0.85f * 0.16f},  // rising at 8 per second
      {1, 3, 3 - 1.35f * 0.10f, 3 - 1.15f * 0.10f},  // falling at 5 per second
      // Slow motion: target times the time scale (0.825..0.925), at 15 per second.
      {0.5f, 1, 1 - 0.175f * 0.3f, 1 - 0.075f * 0.3f},
  };
  for (const Case& c : cases) {
    w->clock().set_time_scale(c.time_scale);
    engine.pitch = c.from;
    car->sound.Main(*car);
    EXPECT_EQ(car->sound.oldPitch, c.from);
    EXPECT_GE(engine.pitch, c.low - 1e-5f) << "from " << c.from << " at scale " << c.time_scale;
    EXPECT_LE(engine.pitch, c.high + 1e-5f) << "from " << c.from << " at scale " << c.time_scale;
    // 0.3 is the base that remains at idle, 0.1 comes from full throttle and 0.5 x 0.2 from the
    // revs, 0.5 in total. The stick is at -1, so throttle counts by size and not by sign.
    EXPECT_FLOAT_EQ(engine.volume, 0.1f + 0.3f + 0.5f * 0.2f);
  }
  car->inputs.yAxis = 0;
  car->engine.currentRpm = 700;
  car->sound.Main(*car);
  EXPECT_FLOAT_EQ(engine.volume, 0.3f) << "idle without throttle";
}

TEST_F(VehicleEffects, TurboSoundFollowsTheTurboOnlyWhenOneIsFitted) {
  AudioSource& turbo = part<AudioSource>("TurboSound");
  // The turbine has a speed even though none is fitted, so the first check shows that hasTurbine
  // decides and not the rpm. The second call changes nothing but that flag.
  car->engine.turbine.rpm = 50000;
  car->sound.Main(*car);
  EXPECT_EQ(turbo.volume, 1) << "no turbo fitted: its sound is left alone";
  car->engine.hasTurbine = true;
  car->sound.Main(*car);
  EXPECT_FLOAT_EQ(turbo.volume, 0.05f);
  EXPECT_FLOAT_EQ(turbo.pitch, 0.35f);
}

}  // namespace
}  // namespace wh::test
