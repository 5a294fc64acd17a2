#pragma once
// A follower that walks after the player through its own character
// controller, once the frame's other updates have run: it always faces the
// player and closes in until 5 m away. It has no gravity of its own.
#include "platform/core/component.hpp"

namespace wh {

class CharacterController;

class emove : public Component {
  WH_COMPONENT(emove)
 public:
  Ref<CharacterController> _controller;  // the object's own, taken at start
  ObjRef target;                         // the player's, taken at start
  ObjRef Player;
  float _moveSpeed = 5;

  void describe(Fields& f) override;
  void start() override;
  void late_update() override;
};

}  // namespace wh
