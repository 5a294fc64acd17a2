#pragma once
// A showcase camera: dragging with a pointer button held spins it around the
// world's vertical axis, with inertia, while it keeps looking at `pivot`; the
// secondary button toggles a zoomed field of view.
#include "platform/core/component.hpp"

namespace wh {

class CameraRotate : public Component {
  WH_COMPONENT(CameraRotate)
 public:
  ObjRef cam;
  Vec2 rotationVelocity{0.0f};  // x: spin in degrees per frame
  int zoom = 22;                // field of view when zoomed
  int normal = 40;
  float smooth = 5;  // field-of-view approach rate per second
  Vec3 pivot{0, 1, 0};
  bool clickingButton = false;  // set while a button is being pressed: no spin
  bool isZoomed = false;

  void describe(Fields& f) override {
    f("cam", cam)("rotationVelocity", rotationVelocity)("zoom", zoom)("normal", normal)(
        "smooth", smooth)("pivot", pivot)("clickingButton", clickingButton)("isZoomed", isZoomed);
  }
  void update() override;
};

}  // namespace wh
