#pragma once
// A primitive shape with a colour. Models are several of these under one
// object tree (a car is a box body, a box cabin and four cylinder wheels).
//
//   {"type": "MeshRenderer", "mesh": "cylinder", "color": "#303030"}
//
// A colour alpha below 1 draws the shape see-through; alpha 0 draws nothing
// (trigger volumes). `blobShadow` puts a soft dark patch on the ground under
// the shape's lowest point at the low quality levels: switch it off for parts
// that do not touch the ground (tree crowns, crane arms). `castShadows` is for
// the real shadows of the high quality levels.
#include <string>

#include "platform/core/component.hpp"
#include "platform/render/primitive_shape.hpp"

namespace wh {

class MeshRenderer : public Component {
  WH_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";  // see primitive_shape.hpp
  Color color{1, 1, 1, 1};
  bool castShadows = true;
  bool blobShadow = true;

  void describe(Fields& f) override {
    f("mesh", mesh)("color", color)("castShadows", castShadows)("blobShadow", blobShadow);
  }
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  // The shape named by `mesh`; a box for a name that is not a shape.
  PrimitiveShape shape() const;

 private:
  friend class RenderScene;
  int scene_index_ = -1;
  mutable std::string parsed_mesh_;
  mutable PrimitiveShape shape_ = PrimitiveShape::Box;
};

}  // namespace wh
