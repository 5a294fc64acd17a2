/*
 * Registers the driving hint and the hunt hint, whose classes are complete in their headers.
 */
#include "app/autopilot/autopilot_route.hpp"

#include "app/autopilot/autopilot_hunt.hpp"

namespace wh {
WH_REGISTER_COMPONENT(AutopilotRoute)
WH_REGISTER_COMPONENT(AutopilotHunt)
}  // namespace wh
