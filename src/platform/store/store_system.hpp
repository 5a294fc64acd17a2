#pragma once
// The world's store: `<data_dir>/store.sqlite`, reached by game code through
// `world.system<StoreSystem>().store()`.
#include "platform/core/system.hpp"
#include "platform/store/store.hpp"

namespace wh {

class StoreSystem : public System {
 public:
  static constexpr const char* FILE_NAME = "store.sqlite";

  explicit StoreSystem(World& world);

  Store& store() { return store_; }

 private:
  Store store_;
};

}  // namespace wh
