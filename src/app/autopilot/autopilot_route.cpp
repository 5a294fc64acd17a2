#include "app/autopilot/autopilot_route.hpp"

namespace wh {
WH_REGISTER_COMPONENT(AutopilotRoute)
}  // namespace wh
