#include "ui_probe.hpp"

namespace wh::test {

WH_REGISTER_COMPONENT(UiProbe)

}  // namespace wh::test
