#pragma once
// A button that loads the scene at a build index.
#include "platform/core/component.hpp"

namespace wh {

class loadLevelbutton : public Component {
  WH_COMPONENT(loadLevelbutton)
 public:
  int loadLevel = 0;
  void describe(Fields& f) override { f("loadLevel", loadLevel); }
  static void register_operations(Operations<loadLevelbutton>& ops) {
    ops.add("LoadLevel", &loadLevelbutton::LoadLevel);
  }
  void LoadLevel();
};

}  // namespace wh
