/*
 * Works out the elbow and wrist positions in world space with the law of cosines, then turns the
 * two bones onto them. bend_direction() picks the side the elbow goes to, and turn_world() applies
 * each turn, the upper bone first because a child follows its parent. The end's rotation is
 * blended last, starting from whatever the bone turns left it at.
 */
#include "platform/anim/two_bone_ik.hpp"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/node.hpp"

namespace wh {
namespace {

constexpr float EPS = 1e-5f;

// The part of `v` across `axis` (a unit vector), normalised; zero if none.
Vec3 across(Vec3 v, Vec3 axis) {
  const Vec3 p = v - glm::dot(v, axis) * axis;
  const float len = glm::length(p);
  return len > EPS ? p / len : Vec3(0.0f);
}

// The direction the middle joint bends to: the animated bend, turned toward
// the hint by its weight; something sensible for a straight limb with no hint.
Vec3 bend_direction(Vec3 a, Vec3 b, Vec3 dir, const TwoBoneGoal& goal, const Node& upper) {
  Vec3 bend = across(b - a, dir);
  const Vec3 hint = across(goal.hint - a, dir);
  if (goal.hint_weight > 0.0f && hint != Vec3(0.0f)) {
    const Vec3 mixed = glm::mix(bend, hint, std::min(goal.hint_weight, 1.0f));
    // Opposite directions at weight 0.5 mix to zero, which cannot be normalised, so the hint is
    // taken whole.
    bend = glm::length(mixed) > EPS ? glm::normalize(mixed) : hint;
  }
  // A forward axis parallel to dir has no part across it; the up axis is tried then.
  if (bend == Vec3(0.0f)) bend = across(upper.forward(), dir);
  if (bend == Vec3(0.0f)) bend = across(upper.up(), dir);
  return bend;
}

void turn_world(Node& n, Vec3 from, Vec3 to) {
  if (glm::length(from) < EPS || glm::length(to) < EPS) return;
  const Quat q = glm::rotation(glm::normalize(from), glm::normalize(to));
  n.set_rotation(q * n.rotation());
}

}  // namespace

void solve_two_bone(Node& upper, Node& lower, Node& end, const TwoBoneGoal& goal) {
  const float pw = std::clamp(goal.position_weight, 0.0f, 1.0f);
  const float rw = std::clamp(goal.rotation_weight, 0.0f, 1.0f);
  if (pw > 0.0f) {
    const Vec3 a = upper.position();
    const Vec3 b = lower.position();
    const Vec3 c = end.position();
    const float upper_len = glm::length(b - a);
    const float lower_len = glm::length(c - b);
    const Vec3 target = glm::mix(c, goal.position, pw);
    const float dist = glm::length(target - a);
    if (upper_len > EPS && lower_len > EPS && dist > EPS) {
      const Vec3 dir = (target - a) / dist;
      // Keeps the triangle solvable: bones of 3 and 4 can span from just over 1 up to 7.
      const float reach =
          std::clamp(dist, std::abs(upper_len - lower_len) + EPS, upper_len + lower_len);
      // With bones of 3 and 4 and a reach of 5, cos_a is (9 + 25 - 16) / 30 = 0.6 and sin_a is
      // 0.8, so the elbow lies 1.8 along dir and 2.4 along bend.
      const float cos_a =
          std::clamp((upper_len * upper_len + reach * reach - lower_len * lower_len) /
                         (2.0f * upper_len * reach),
                     -1.0f, 1.0f);
      const float sin_a = std::sqrt(std::max(0.0f, 1.0f - cos_a * cos_a));
      const Vec3 bend = bend_direction(a, b, dir, goal, upper);
      const Vec3 elbow = a + dir * (upper_len * cos_a) + bend * (upper_len * sin_a);
      const Vec3 wrist = a + dir * reach;
      turn_world(upper, b - a, elbow - a);
      lower.set_position(elbow);
      // Reads the end's position afresh, since turning the upper bone and moving the lower one may
      // have carried it along.
      turn_world(lower, end.position() - elbow, wrist - elbow);
      end.set_position(wrist);
    }
  }
  if (rw > 0.0f) end.set_rotation(math::slerp(end.rotation(), goal.rotation, rw));
}

}  // namespace wh
