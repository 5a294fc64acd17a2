#include "app/autopilot/hunt_player.hpp"

#include <algorithm>
#include <cmath>

#include "actors/player_input.hpp"
#include "app/autopilot/autopilot_hunt.hpp"
#include "app/autopilot/scene_lookup.hpp"
#include "missions/gun_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace wh {
namespace {

constexpr double SHOT_GAP = 0.8;    // seconds between taps of fire: the dart flies, the gun recoils
constexpr double RELOAD_GAP = 1.5;  // seconds for the reload to be seen and taken
constexpr float AIM_TOLERANCE = 0.6f;  // degrees off the animal's trunk that still fire
constexpr float MAX_LOOK_AXIS = 25;

Vec2 flat(Vec3 v) {
  return {v.x, v.z};
}

// The aim's yaw and the tilt of the look input (up is positive) toward `to`.
Vec2 angles_to(Vec3 to) {
  const float yaw = std::atan2(to.x, to.z) * math::RAD2DEG;
  const float tilt = std::atan2(to.y, glm::length(flat(to))) * math::RAD2DEG;
  return {yaw, tilt};
}

// Where the player looks on the animal: the middle of its trunk.
Vec3 trunk_of(const Object& animal) {
  const Object* body = animal.find_child("Body");
  return (body ? body : &animal)->node().position();
}

}  // namespace

AutopilotHunt* HuntPlayer::active_hunt(World& world) {
  // The hints are gathered once per layout; their flags are read each frame.
  for (AutopilotHunt* h : world.system<SceneLookup>().all<AutopilotHunt>()) {
    if (!h->object().active_in_hierarchy()) continue;
    Object* hunter = h->hunter.get();
    if (hunter && hunter->active_in_hierarchy() && h->gun.get()) return h;
  }
  return nullptr;
}

void HuntPlayer::release(ScriptedInput& script) {
  for (const char* axis : {"teachHor", "teachVert", "Mouse X", "Mouse Y"}) script.set_axis(axis, 0);
}

bool HuntPlayer::play(World& world, AutopilotHunt& hunt, const Tap& tap) {
  GunController* gun = hunt.gun.get();
  Object* animal = hunt.animal.get();
  ScriptedInput& script = world.system<Input>().script();
  if (!gun || !animal || gun->Hited || gun->StopShooting) {
    release(script);
    return false;
  }
  const Object& camera = *gun->object().parent();
  walk(script, hunt, camera);
  const bool on_target = aim(script, camera, trunk_of(*animal));
  const double now = world.clock().unscaled_time();
  Object* reload = gun->ReloadBtn.get();
  Object* fire = gun->FireBtn.get();
  if (reload && reload->active_in_hierarchy()) {
    if (now - last_reload_ > RELOAD_GAP && tap(*reload)) last_reload_ = now;
  } else if (on_target && fire && fire->active_in_hierarchy() && now - last_shot_ > SHOT_GAP &&
             now - last_reload_ > RELOAD_GAP) {
    if (tap(*fire)) last_shot_ = now;
  }
  return true;
}

void HuntPlayer::walk(ScriptedInput& script, const AutopilotHunt& hunt, const Object& camera) {
  const Vec3 at = hunt.hunter->node().position();
  const Vec2 to = flat(hunt.firingPoint - at);
  const float distance = glm::length(to);
  if (distance < hunt.arriveRadius) {
    script.set_axis("teachHor", 0);
    script.set_axis("teachVert", 0);
    return;
  }
  // The stick moves the hunter relative to the camera's heading.
  Vec2 forward = flat(camera.node().forward());
  if (glm::length(forward) < 1e-4f) forward = {0, 1};
  forward = glm::normalize(forward);
  const Vec2 right(forward.y, -forward.x);
  const Vec2 dir = to / distance;
  const float push = std::clamp(distance / 3.0f, 0.35f, 1.0f);  // ease in at the end
  script.set_axis("teachHor", glm::dot(dir, right) * push);
  script.set_axis("teachVert", glm::dot(dir, forward) * push);
}

bool HuntPlayer::aim(ScriptedInput& script, const Object& camera, Vec3 target) {
  const Vec3 eye = camera.node().position();
  const Vec2 want = angles_to(target - eye);
  // How far one unit of the look axis turned the view in the last frame.
  if (std::abs(last_x_) > 2) {
    const float turned = math::delta_angle(last_look_, PlayerInput::lookAngle);
    const float rate = turned / last_x_;
    if (rate > 0.05f && rate < 5) yaw_rate_ = measured_ ? math::lerp(yaw_rate_, rate, 0.3f) : rate;
    measured_ = true;
  }
  const float yaw_error = math::delta_angle(PlayerInput::lookAngle, want.x);
  const float tilt_error = want.y - PlayerInput::tiltAngle;
  const float x = std::clamp(0.7f * yaw_error / yaw_rate_, -MAX_LOOK_AXIS, MAX_LOOK_AXIS);
  const float y = std::clamp(0.7f * tilt_error / yaw_rate_, -MAX_LOOK_AXIS, MAX_LOOK_AXIS);
  script.set_axis("Mouse X", x);
  script.set_axis("Mouse Y", y);
  last_x_ = x;
  last_look_ = PlayerInput::lookAngle;
  // Fire only when the view itself, which follows the input with some lag, is on it.
  const Vec2 seen = angles_to(camera.node().forward());
  const float seen_off =
      std::max(std::abs(math::delta_angle(seen.x, want.x)), std::abs(seen.y - want.y));
  return std::abs(yaw_error) < AIM_TOLERANCE && std::abs(tilt_error) < AIM_TOLERANCE &&
         seen_off < AIM_TOLERANCE;
}

}  // namespace wh
