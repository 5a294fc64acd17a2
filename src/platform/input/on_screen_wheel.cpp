/*
 * Turns a pointer's movement round the centre of the rect into a wheel angle and reports it, over
 * maxAngle, as a VirtualInput axis. track() adds up the turns between successive bearings, so the
 * angle depends on how far the pointer has gone round, not on where it first touched. has_bearing_
 * says whether bearing_ may be compared with the next one, and draw() turns the spokes by the same
 * angle.
 */
#include "platform/input/on_screen_wheel.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/ui/ui_painter.hpp"
#include "platform/ui/ui_resources.hpp"

namespace wh {

WH_REGISTER_COMPONENT(OnScreenWheel)

namespace {

constexpr float PI = 3.14159265358979f;
// The pictures of content/pictures it is drawn with.
constexpr const char* CIRCLE = "circle";
constexpr const char* RING = "ring";

// The shortest turn from `from` to `to`, in degrees (-180..180].
float turn_between(float from, float to) {
  // Bearings jump at 180 degrees, so a plain difference can be almost a full turn: from 170 to
  // -170 it is -340, which becomes 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

std::string OnScreenWheel::check() const {
  if (axisName.empty()) return "axisName: a wheel needs an axis to drive";
  // Written as a negated test so that NaN is refused too.
  if (!(maxAngle > 0)) return "maxAngle: must be above 0";
  if (centreRadius < 0 || centreRadius >= 1) return "centreRadius: must be at least 0 and below 1";
  return {};
}

bool OnScreenWheel::track(const UiPointerEvent& e) {
  const Vec2 from_centre = e.local - e.box.centre();
  const float radius = std::min(e.box.size().x, e.box.size().y) / 2;
  if (glm::length(from_centre) < centreRadius * radius) {
    // Too near the middle to tell a direction: pick up again from wherever it leaves it.
    has_bearing_ = false;
    return false;
  }
  const float bearing = std::atan2(from_centre.y, from_centre.x) * 180.0f / PI;
  // The first bearing after a press or a pass through the middle only sets the reference, so the
  // wheel does not jump. After that, going from 90 to 60 degrees adds 30 to the right. Movement
  // beyond full lock is dropped, so turning back acts at once.
  if (has_bearing_) {
    // Anticlockwise is a turn to the left.
    angle_ = std::clamp(angle_ - turn_between(bearing_, bearing), -maxAngle, maxAngle);
  }
  bearing_ = bearing;
  has_bearing_ = true;
  return true;
}

void OnScreenWheel::on_pointer_down(const UiPointerEvent& e) {
  if (!e.interactable || held()) return;
  pointer_ = e.pointer;
  has_bearing_ = false;
  track(e);
  publish();
}

void OnScreenWheel::on_pointer_drag(const UiPointerEvent& e) {
  if (e.pointer != pointer_) return;
  track(e);
  publish();
}

void OnScreenWheel::on_pointer_up(const UiPointerEvent& e) {
  if (e.pointer != pointer_) return;
  // Cleared before publish(), which reads held() to tell whether the axis is still being worked.
  pointer_ = NONE;
  angle_ = 0;
  has_bearing_ = false;
  publish();
}

void OnScreenWheel::on_disable() {
  pointer_ = NONE;
  angle_ = 0;
  has_bearing_ = false;
  world().system<VirtualInput>().remove(this);
}

void OnScreenWheel::publish() {
  world().system<VirtualInput>().set_axis(this, axisName, value(), held());
}

void OnScreenWheel::draw(UiPainter& painter, const UiBox& box) {
  Color rim = rimColor, hub = hubColor, mark = markColor;
  rim.a *= box.alpha;
  hub.a *= box.alpha;
  mark.a *= box.alpha;
  const Vec2 c = box.centre();
  const float r = std::min(box.size().x, box.size().y) / 2;
  const TextureId round = painter.resources().picture(CIRCLE);
  const auto picture = [&](TextureId texture, Vec2 at, float radius, Color colour) {
    painter.quad(box, at - Vec2(radius), at + Vec2(radius), {0, 0}, {1, 1}, colour, texture);
  };
  const auto disc = [&](Vec2 at, float radius, Color colour) {
    picture(round, at, radius, colour);
  };
  disc(c, r, rim);
  picture(painter.resources().picture(RING), c, r, rim);
  disc(c, r * 0.62f, hub);
  // The spokes, turned with the wheel: a mark at the top and one on each side.
  const float a = angle_ * PI / 180.0f;
  for (float spoke : {0.0f, PI / 2, -PI / 2}) {
    // Sine gives x and cosine y, so angle 0 points up and a positive angle leans right: at 90
    // degrees the top mark is at (1, 0).
    const Vec2 dir{std::sin(a + spoke), std::cos(a + spoke)};
    for (float t : {0.35f, 0.5f, 0.65f})
      disc(c + dir * (r * t), r * (spoke == 0.0f ? 0.1f : 0.07f), spoke == 0.0f ? mark : rim);
  }
  disc(c + Vec2(std::sin(a), std::cos(a)) * (r * 0.81f), r * 0.13f, mark);
}

}  // namespace wh
