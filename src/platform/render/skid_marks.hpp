#pragma once
// Skid-mark strips on the ground: one shared instance per scene keeps a fixed
// budget of marks in a ring, so the oldest marks give way to new ones.
//
// AddSkidMark lays one mark and returns its index (1..maxMarks). Passing the
// index of the previous mark continues that strip with a dark band between
// the two; an index below 1 starts a new strip. Index 0 is never handed out,
// so every mark can be continued.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

struct SkidMark {
  Vec3 position;  // lifted off the ground by groundOffset
  Vec3 normal;
  float intensity = 0;                            // 0..1, the band's darkness at this mark
  int last = -1;                                  // the mark it continues, or -1
  bool joined = false;                            // a band leads from `last` to here
  Vec3 from_left, from_right, to_left, to_right;  // the band's corners
  float from_intensity = 0;
};

class SkidMarks : public Component {
  WH_COMPONENT(SkidMarks)
 public:
  static constexpr int MAX_MARKS_LIMIT = 65536;
  int maxMarks = 1024;
  float markWidth = 0.3f;      // metres
  float groundOffset = 0.02f;  // metres along the normal, against flicker
  float maxGap = 4;            // metres: a longer step starts a new strip
  Color color{0.08f, 0.08f, 0.08f, 0.8f};

  void describe(Fields& f) override {
    f("maxMarks", maxMarks)("markWidth", markWidth)("groundOffset", groundOffset)("maxGap", maxGap)(
        "color", color);
  }
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  int AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex);
  // The mark with this index, or null if none was laid there.
  const SkidMark* mark(int index) const;
  int mark_count() const { return int(count_); }
  // Bumped by every new mark, so the GPU copy knows when to refresh.
  uint64_t revision() const { return revision_; }
  const std::vector<SkidMark>& ring() const { return marks_; }

  // The scene's skid-mark renderer, if there is one.
  static SkidMarks* shared();

 private:
  bool continues(const SkidMark& from, const SkidMark& to) const;

  std::vector<SkidMark> marks_;
  std::vector<bool> used_;
  size_t next_ = 0;
  size_t count_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace wh
