/*
 * Registers the walking hint, whose class is complete in its header.
 */
#include "app/autopilot/autopilot_walk.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AutopilotWalk)

}  // namespace wh
