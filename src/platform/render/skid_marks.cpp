/*
 * Keeps a ring of skid marks and works out the corners of each band at the moment its mark is
 * laid. Enabling the component adds it to the render scene, which is where shared() looks for it,
 * and disabling takes it out again. AddSkidMark() looks up the previous mark, joins the new one to
 * it if the step is acceptable, stores it in the next slot and raises the revision so that copies
 * can be refreshed.
 */
#include "platform/render/skid_marks.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

WH_REGISTER_COMPONENT(SkidMarks)

std::string SkidMarks::check() const {
  if (maxMarks < 1 || maxMarks > MAX_MARKS_LIMIT)
    return "maxMarks must be from 1 to " + std::to_string(MAX_MARKS_LIMIT);
  // Written as a negated test so that NaN is refused too.
  if (!(markWidth > 0)) return "markWidth must be above 0";
  if (!(maxGap > 0)) return "maxGap must be above 0";
  return {};
}

void SkidMarks::on_enable() {
  world().system<Renderer>().scene().add(this);
}

void SkidMarks::on_disable() {
  if (Renderer* r = world().find_system<Renderer>()) r->scene().remove(this);
}

SkidMarks* SkidMarks::shared() {
  World* w = World::current();
  Renderer* r = w ? w->find_system<Renderer>() : nullptr;
  return r && !r->scene().skid_marks().empty() ? r->scene().skid_marks().front() : nullptr;
}

const SkidMark* SkidMarks::mark(int index) const {
  // Indices start at 1 while slots start at 0, so index 1 reads slot 0. The used_ flag tells a
  // laid mark from a slot that is still blank.
  if (index < 1 || size_t(index) > marks_.size() || !used_[size_t(index - 1)]) return nullptr;
  return &marks_[size_t(index - 1)];
}

bool SkidMarks::continues(const SkidMark& from, const SkidMark& to) const {
  const float gap = glm::length(to.position - from.position);
  // The lower bound refuses a step of almost no length, which would give the band no direction.
  return gap > 1e-4f && gap <= maxGap;
}

int SkidMarks::AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex) {
  const size_t capacity = size_t(std::max(1, maxMarks));
  // The ring is sized on the first call and again whenever maxMarks changes. Resizing wipes the
  // marks, so an older index finds nothing until its slot is filled again.
  if (marks_.size() != capacity) {
    marks_.assign(capacity, {});
    used_.assign(capacity, false);
    next_ = count_ = 0;
  }
  const float n_len = glm::length(normal);
  const Vec3 up = n_len > 1e-6f ? normal / n_len : Vec3(0, 1, 0);
  SkidMark m;
  m.position = pos + up * groundOffset;
  m.normal = up;
  m.intensity = std::clamp(intensity, 0.0f, 1.0f);
  m.last = lastIndex >= 1 ? lastIndex : -1;
  const SkidMark* prev = lastIndex >= 1 ? mark(lastIndex) : nullptr;
  const int index = int(next_) + 1;
  // When lastIndex equals index, the previous mark sits in the slot about to be overwritten, so no
  // band is made. With maxMarks at 1 this holds for each continued mark.
  if (prev && lastIndex != index && continues(*prev, m)) {
    const Vec3 dir = m.position - prev->position;
    Vec3 side = glm::cross(dir, up);
    // The cross product vanishes when the step runs along the normal; the mark is then stored
    // without a band.
    if (glm::length(side) > 1e-6f) {
      side = glm::normalize(side) * (markWidth * 0.5f);
      m.joined = true;
      // A strip's first band starts square across its first mark; later bands
      // start where the previous band ended so the strip has no gaps.
      m.from_left = prev->joined ? prev->to_left : prev->position - side;
      m.from_right = prev->joined ? prev->to_right : prev->position + side;
      m.to_left = m.position - side;
      m.to_right = m.position + side;
      m.from_intensity = prev->intensity;
    }
  }
  marks_[next_] = m;
  if (!used_[next_]) ++count_;
  used_[next_] = true;
  // With 1024 slots, the mark in slot 1023 returns index 1024 and next_ wraps to 0, so the
  // following mark replaces the oldest one as index 1.
  next_ = (next_ + 1) % capacity;
  ++revision_;
  return index;
}

}  // namespace wh
