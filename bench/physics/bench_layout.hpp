#pragma once
// The benchmark world, laid out once and built twice: through our physics layer and straight
// on Bullet. 200 static boxes (the ground among them), 50 dynamic boxes, 20 four-wheel
// vehicles driving in circles, 30 character controllers and 50 triggers.
#include <vector>

#include "platform/core/math.hpp"

namespace wh::bench {

struct Box {
  Vec3 pos;
  Vec3 size;
  Quat rot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Layout {
  std::vector<Box> statics;
  std::vector<Box> dynamics;
  std::vector<Vec3> vehicles;
  std::vector<Vec3> characters;
  std::vector<Box> triggers;
};

inline constexpr float VEHICLE_MASS = 1200;
inline constexpr float WHEEL_RADIUS = 0.35f;
inline constexpr float SUSPENSION = 0.3f;
inline constexpr float MOTOR_TORQUE = 300;  // per wheel, newton-metres
inline constexpr float STEER = 8;           // degrees, front wheels: circles of about 19 m
// Linear drag per second: with the motor torque, a top speed of about 10 m/s.
inline constexpr float VEHICLE_DRAG = 0.3f;
inline constexpr Vec3 WHEELS[4] = {
    {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
inline constexpr Vec3 CHASSIS{1.8f, 0.6f, 4.0f};
inline constexpr float CHASSIS_LIFT = 0.3f;  // chassis box centre above the body origin

inline Layout make_layout() {
  Layout l;
  l.statics.push_back({Vec3(0, -0.5f, 0), Vec3(600, 1, 600)});
  for (int i = 0; i < 199; ++i) {
    const float h = 2.0f + float(i % 5);
    l.statics.push_back(
        {Vec3(float(i % 20) * 15 - 150, h / 2, float(i / 20) * 15 - 150), Vec3(3, h, 3)});
  }
  // Dynamic crates dropped in small stacks between the static blocks.
  for (int i = 0; i < 50; ++i)
    l.dynamics.push_back(
        {Vec3(float(i % 10) * 15 - 142, 0.5f + float(i / 10) * 1.05f, -142), Vec3(1)});
  // Vehicles in an open field, each on its own circle.
  for (int i = 0; i < 20; ++i)
    l.vehicles.push_back(Vec3(float(i % 5) * 40 - 80, 0.6f, float(i / 5) * 40 + 60));
  for (int i = 0; i < 30; ++i)
    l.characters.push_back(Vec3(float(i % 10) * 15 - 142, 0.02f, float(i / 10) * 15 - 127));
  // Triggers: half along the vehicles' circles, half around the crates and characters.
  for (int i = 0; i < 25; ++i)
    l.triggers.push_back(
        {l.vehicles[size_t(i % 20)] + Vec3(float(i / 20) * 6 - 3, 0.5f, 6), Vec3(4, 2, 4)});
  for (int i = 0; i < 25; ++i)
    l.triggers.push_back(
        {Vec3(float(i % 10) * 15 - 142, 1, float(i / 10) * 15 - 142), Vec3(5, 2, 5)});
  return l;
}

// The standard layout without its static boxes, moved by `shift`: the dynamic set on
// another world's scenery.
inline Layout dynamic_set(Vec3 shift) {
  Layout l = make_layout();
  l.statics.clear();
  for (Box& b : l.dynamics) b.pos += shift;
  for (Vec3& v : l.vehicles) v += shift;
  for (Vec3& c : l.characters) c += shift;
  for (Box& b : l.triggers) b.pos += shift;
  return l;
}

}  // namespace wh::bench
