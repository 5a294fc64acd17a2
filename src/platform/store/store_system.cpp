/*
 * Builds the store's path from the configured data directory and `FILE_NAME`.
 */
#include "platform/store/store_system.hpp"

#include "platform/core/world.hpp"

namespace wh {

StoreSystem::StoreSystem(World& world) : store_(world.config().data_dir / FILE_NAME) {}

}  // namespace wh
