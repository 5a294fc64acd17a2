#pragma once
// Scene-wide look: ambient light and distance fog. The last enabled one
// counts; a scene without one gets these defaults and no fog. Fog does not
// touch the sky: give the camera's background the fog colour for a hazy
// horizon.
#include "platform/core/component.hpp"

namespace wh {

class RenderSettings : public Component {
  WH_COMPONENT(RenderSettings)
 public:
  Color ambientLight{0.42f, 0.44f, 0.5f, 1};
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogStartDistance = 60;  // metres from the camera: linear fog
  float fogEndDistance = 400;

  void describe(Fields& f) override {
    f("ambientLight", ambientLight)("fog", fog)("fogColor", fogColor)(
        "fogStartDistance", fogStartDistance)("fogEndDistance", fogEndDistance);
  }
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;
};

}  // namespace wh
