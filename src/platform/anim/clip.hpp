#pragma once
// A compiled clip: offsets of parts from their rest pose as functions of the
// phase of one play (0..1). Parts are indices into the controller's part list.
#include <string>
#include <vector>

#include "platform/anim/controller_def.hpp"
#include "platform/core/math.hpp"

namespace wh {

// A part's offset from its rest pose: added to the rest position, applied
// after the rest rotation.
struct PartOffset {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

PartOffset blend(const PartOffset& a, const PartOffset& b, float t);

class Clip {
 public:
  struct Key {
    float time;
    Vec3 rotation;
    Vec3 position;
  };
  struct Channel {
    int part = -1;
    Vec3 rotation{0.0f};
    Vec3 position{0.0f};
    Vec3 swing{0.0f};
    Vec3 lift{0.0f};
    float phase = 0.0f;
    float frequency = 1.0f;
    std::vector<Key> keys;  // by time

    PartOffset sample(float p) const;
  };

  // `part_index` maps a part name to its index, adding it when new.
  template <class PartIndex>
  static Clip from_def(const ClipDef& def, PartIndex&& part_index);

  const std::string& name() const { return name_; }
  const std::vector<Channel>& channels() const { return channels_; }

 private:
  static Channel channel_from_def(const ChannelDef& def, int part);
  std::string name_;
  std::vector<Channel> channels_;
};

template <class PartIndex>
Clip Clip::from_def(const ClipDef& def, PartIndex&& part_index) {
  Clip c;
  c.name_ = def.name;
  for (const ChannelDef& ch : def.channels)
    c.channels_.push_back(channel_from_def(ch, part_index(ch.part)));
  return c;
}

}  // namespace wh
