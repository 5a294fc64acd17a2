// The autopilot's part in a tour: it holds the teacher's stick towards the
// next point of the tour's walking route until the cage point takes the
// group away.
#include "app/autopilot/autopilot.hpp"
#include "app/autopilot/autopilot_walk.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace wh {

bool Autopilot::walk() {
  AutopilotWalk* route = active_walk(world_);
  ScriptedInput& script = world_.system<Input>().script();
  if (route != walking_) {
    walking_ = route;
    walker_.reset();
    script.set_axis("teachHor", 0);
    script.set_axis("teachVert", 0);
  }
  if (!route) return false;
  const Object* camera = route->camera.get();
  const Vec3 forward = camera ? camera->node().forward() : math::FORWARD;
  const StickAxes stick = walker_.walk(*route, route->walker->node().position(), forward);
  script.set_axis("teachHor", stick.horizontal);
  script.set_axis("teachVert", stick.vertical);
  return true;
}

}  // namespace wh
