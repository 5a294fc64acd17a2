/*
 * Turns channel definitions into sorted key lists and samples them at a phase of one play. A
 * sample sums the constant offset, a sine swing and the interpolated keys, adding rotations as
 * Euler angles and converting to a quaternion once at the end.
 */
#include "platform/anim/clip.hpp"

#include <algorithm>
#include <cmath>

namespace wh {

PartOffset blend(const PartOffset& a, const PartOffset& b, float t) {
  // A weight outside 0..1 gives the nearer end, never an extrapolated pose.
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  return {glm::mix(a.position, b.position, t), math::slerp(a.rotation, b.rotation, t)};
}

Clip::Channel Clip::channel_from_def(const ChannelDef& def, int part) {
  Channel c;
  c.part = part;
  c.rotation = def.rotation;
  c.position = def.position;
  c.swing = def.swing;
  c.lift = def.lift;
  c.phase = def.phase;
  c.frequency = def.frequency;
  for (const KeyDef& k : def.keys) c.keys.push_back({k.time, k.rotation, k.position});
  // The binary search in sample needs keys in time order; the stable sort leaves keys of equal
  // time as written.
  std::stable_sort(c.keys.begin(), c.keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
  return c;
}

PartOffset Clip::Channel::sample(float p) const {
  Vec3 euler = rotation;
  Vec3 pos = position;
  if (swing != Vec3(0.0f) || lift != Vec3(0.0f)) {
    const float s = std::sin(2.0f * math::PI * (frequency * p + phase));
    euler += swing * s;
    pos += lift * s;
  }
  if (!keys.empty()) {
    auto next = std::lower_bound(keys.begin(), keys.end(), p,
                                 [](const Key& k, float t) { return k.time < t; });
    if (next == keys.begin()) {
      euler += next->rotation;
      pos += next->position;
    } else if (next == keys.end()) {
      euler += keys.back().rotation;
      pos += keys.back().position;
    } else {
      const Key& a = *(next - 1);
      const float span = next->time - a.time;
      // With keys at 0.2 and 0.6, a phase of 0.3 gives t = 0.1 / 0.4 = 0.25. Before the first key
      // or after the last, that key's value is held.
      const float t = span > 0.0f ? (p - a.time) / span : 1.0f;
      euler += glm::mix(a.rotation, next->rotation, t);
      pos += glm::mix(a.position, next->position, t);
    }
  }
  return {pos, math::euler_to_quat(euler)};
}

}  // namespace wh
