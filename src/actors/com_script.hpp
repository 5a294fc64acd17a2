#pragma once
// Puts the centre of mass of the rigid body on its object where the `COM`
// marker (a direct child) stands, once, at start-up.
#include "platform/core/component.hpp"

namespace wh {

class COMScript : public Component {
  WH_COMPONENT(COMScript)
 public:
  ObjRef COM;

  void describe(Fields& f) override { f("COM", COM); }
  std::string check() const override;
  void start() override;
};

}  // namespace wh
