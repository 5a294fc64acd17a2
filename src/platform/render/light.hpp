#pragma once
// Scene lights. One directional light (the brightest enabled one) lights the
// whole scene from its node's forward direction; point lights (rear lights,
// street lamps) light what is within `range` of them, the nearest few to the
// view at each quality level.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

enum class LightType : uint8_t { Directional, Point };

class Light : public Component {
  WH_COMPONENT(Light)
 public:
  std::string lightType = "Directional";  // or "Point" (the JSON key "type" names the component)
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;  // point lights, metres

  void describe(Fields& f) override {
    f("lightType", lightType)("color", color)("intensity", intensity)("range", range);
  }
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  LightType kind() const {
    return lightType == "Point" ? LightType::Point : LightType::Directional;
  }
  // Colour times intensity, what the shading adds.
  Vec3 radiance() const { return Vec3(color) * intensity; }
};

}  // namespace wh
