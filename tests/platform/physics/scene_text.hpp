#pragma once
// Scene text for physics tests: small builders for the objects the tests put together.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace wh::test {

inline std::string vec(Vec3 v) {
  return fmt::format("[{}, {}, {}]", v.x, v.y, v.z);
}

// One object; `components` and `children` are JSON lists' contents.
inline std::string object(const std::string& name, Vec3 pos, const std::string& components,
                          const std::string& extra = "", const std::string& children = "") {
  std::string s = fmt::format(R"({{"name": "{}", "position": {}, "components": [{}])", name,
                              vec(pos), components);
  if (!extra.empty()) s += ", " + extra;
  if (!children.empty()) s += R"(, "children": [)" + children + "]";
  return s + "}";
}

inline std::string box(Vec3 size, const std::string& more = "") {
  return fmt::format(R"({{"type": "BoxCollider", "size": {}{}}})", vec(size),
                     more.empty() ? "" : ", " + more);
}

inline std::string body(float mass, const std::string& more = "") {
  return fmt::format(R"({{"type": "RigidBody", "mass": {}{}}})", mass,
                     more.empty() ? "" : ", " + more);
}

// A flat ground whose top is at y = 0.
inline std::string ground(float size = 400) {
  return object("Ground", Vec3(0, -0.5f, 0), box(Vec3(size, 1, size)));
}

inline std::string scene(const std::vector<std::string>& objects) {
  std::string s = R"({"objects": [)";
  for (size_t i = 0; i < objects.size(); ++i) s += (i ? ", " : "") + objects[i];
  return s + "]}";
}

// A four-wheel car of 1200 kg: a box body, wheels of radius 0.35 at the corners.
inline std::string car(const std::string& name, Vec3 pos, const std::string& body_more = "",
                       const std::string& wheel_more = "") {
  const std::string wheel = fmt::format(
      R"({{"type": "WheelCollider", "radius": 0.35, "mass": 20, "suspensionDistance": 0.3{}}})",
      wheel_more.empty() ? "" : ", " + wheel_more);
  std::string wheels;
  const char* names[] = {"FL", "FR", "RL", "RR"};
  const Vec3 at[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
  for (int i = 0; i < 4; ++i) wheels += (i ? ", " : "") + object(names[i], at[i], wheel);
  return object(name, pos,
                body(1200, body_more) + ", " + box(Vec3(1.8f, 0.6f, 4), R"("center": [0, 0.3, 0])"),
                R"("tag": "Player")", wheels);
}

}  // namespace wh::test
