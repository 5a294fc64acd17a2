#pragma once
// The counting screen between level selection and gameplay: 0 to 100, one
// step per delayed call, then the gameplay scene.
#include "platform/core/component.hpp"
#include "platform/ui/text.hpp"

namespace wh {

class LoadingScene : public Component {
  WH_COMPONENT(LoadingScene)
 public:
  int count = 0;
  Ref<Text> countText;

  void describe(Fields& f) override { f("count", count).required("countText", countText); }
  static void register_operations(Operations<LoadingScene>& ops) {
    ops.add("CountLoad", &LoadingScene::CountLoad);
  }
  void start() override;
  void CountLoad();
};

}  // namespace wh
