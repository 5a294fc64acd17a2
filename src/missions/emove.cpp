/*
 * Turns toward Player and walks toward target in late_update. Both name the same object after
 * start, which replaces any target set in the content.
 */
#include "missions/emove.hpp"

#include "platform/physics/character_controller.hpp"

namespace wh {
namespace {

constexpr float STAND_DISTANCE = 5;

}  // namespace

void emove::describe(Fields& f) {
  f("_controller", _controller)("target", target)("Player", Player)("_moveSpeed", _moveSpeed);
}

void emove::start() {
  target = Player;
  _controller = get_component<CharacterController>();
}

void emove::late_update() {
  Object* player = Player.get();
  if (!player) return;
  const Vec3 to = player->node().position();
  // Looking at a point in the same place gives no direction, so the turn is skipped there.
  if (glm::length(to - node().position()) > 1e-5f) node().look_at(to);
  Object* goal = target.get();
  CharacterController* controller = _controller.get();
  if (!goal || !controller) return;
  const Vec3 offset = goal->node().position() - node().position();
  // Being more than 5 m away also keeps normalize from a zero offset while target is the player.
  if (glm::length(player->node().position() - node().position()) > STAND_DISTANCE)
    controller->Move(glm::normalize(offset) * _moveSpeed * time().delta_time());
}

WH_REGISTER_COMPONENT(emove)

}  // namespace wh
