#pragma once
// Vector and angle helpers shared by the platform and the game.
//
// The world is y-up with +z forward and +x right; Euler angles are in degrees
// and applied z first, then x, then y (roll, pitch, yaw), so a yaw of +90
// turns +z forward into +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace wh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

namespace math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;
inline constexpr Vec3 FORWARD{0, 0, 1};
inline constexpr Vec3 UP{0, 1, 0};
inline constexpr Vec3 RIGHT{1, 0, 0};

Quat euler_to_quat(Vec3 degrees);
// Euler angles of `q`, each in [0, 360).
Vec3 quat_to_euler(Quat q);
// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
Quat look_rotation(Vec3 forward, Vec3 up = UP);

float repeat(float t, float length);
// Shortest signed difference from angle `from` to angle `to`, in (-180, 180].
float delta_angle(float from, float to);
float move_towards(float current, float target, float max_delta);
float clamp01(float v);
float lerp(float a, float b, float t);
float inverse_lerp(float a, float b, float v);
float lerp_angle(float a, float b, float t);

// Critically damped spring toward `target`; `velocity` carries between calls.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = 1e30f);
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt,
                        float max_speed = 1e30f);
Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed = 1e30f);

// Interpolates rotations along the shorter arc.
Quat slerp(Quat a, Quat b, float t);
// Rotates `from` toward `to` by at most `max_degrees`.
Quat rotate_towards(Quat from, Quat to, float max_degrees);
float angle_between(Quat a, Quat b);
float angle_between(Vec3 a, Vec3 b);

}  // namespace math
}  // namespace wh
