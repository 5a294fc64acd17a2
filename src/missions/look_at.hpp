#pragma once
// Keeps its object turned towards a target. The turn allowed per frame grows
// with the time since the game started (game seconds x `m_Speed` degrees):
// slow just after the start, later all but instant.
#include "platform/core/component.hpp"

namespace wh {

class LookAt : public Component {
  WH_COMPONENT(LookAt)
 public:
  ObjRef Target;
  float m_Speed = 0;

  void describe(Fields& f) override { f("Target", Target)("m_Speed", m_Speed); }
  void update() override;
};

}  // namespace wh
