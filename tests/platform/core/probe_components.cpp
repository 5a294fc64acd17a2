/*
 * Holds the one journal that probes write to and registers the test components.
 */
#include "probe_components.hpp"

namespace wh::test {
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
WH_REGISTER_COMPONENT(Probe)
WH_REGISTER_COMPONENT(Idle)
WH_REGISTER_COMPONENT(Drifter)
WH_REGISTER_COMPONENT(Sized)
}  // namespace wh::test
