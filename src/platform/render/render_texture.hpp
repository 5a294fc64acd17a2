#pragma once
// A picture a camera draws into (its `targetTexture`) and a raw image shows:
// the minimap. The renderer makes the GPU side when a camera first draws it.
#include "platform/core/component.hpp"

namespace wh {

class RenderTexture : public Component {
  WH_COMPONENT(RenderTexture)
 public:
  static constexpr int MAX_SIZE = 4096;
  int width = 256;
  int height = 256;

  void describe(Fields& f) override { f("width", width)("height", height); }
  std::string check() const override;
  float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

}  // namespace wh
