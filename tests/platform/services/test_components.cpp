/*
 * Registers the components Caller and WordCatcher for the service tests.
 */
#include "test_components.hpp"

namespace wh::test {
WH_REGISTER_COMPONENT(Caller)
WH_REGISTER_COMPONENT(WordCatcher)
}  // namespace wh::test
