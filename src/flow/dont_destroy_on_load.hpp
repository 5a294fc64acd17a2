#pragma once
// Keeps the first object that carries it alive across scene loads; every
// later object that carries it (a copy in a scene entered again) is removed
// as soon as it is made.
#include "platform/core/component.hpp"

namespace wh {

class DontDestroyOnLoad : public Component {
  WH_COMPONENT(DontDestroyOnLoad)
 public:
  inline static bool created = false;
  void awake() override;

 private:
  // The run `created` belongs to: a new world (a test's) starts without one.
  inline static uint64_t created_run_ = 0;
};

}  // namespace wh
