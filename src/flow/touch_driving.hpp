#pragma once
// How a touch screen steers: the left and right buttons of the driving
// controls, or a steering wheel in their place, as the player's setting says
// (Settings::Key::TouchSteering; the pedals are the same either way). Both
// drive the virtual axis "Horizontal", which the cars read; the autopilot
// drives that axis itself and needs neither. A change of the setting shows at
// once.
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class TouchDriving : public Component {
  WH_COMPONENT(TouchDriving)
 public:
  std::vector<ObjRef> buttons;  // the steering buttons
  ObjRef wheel;

  void describe(Fields& f) override { f("buttons", buttons).required("wheel", wheel); }
  void awake() override;
  void on_destroy() override;

  bool wheel_shown() const;
  // Every steering control of the running scene, shown as `use_wheel` says.
  static void show_all(bool use_wheel);

 private:
  void show(bool use_wheel);
  inline static std::vector<TouchDriving*> live_;
};

}  // namespace wh
