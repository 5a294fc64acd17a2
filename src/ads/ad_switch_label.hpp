#pragma once
// The label of a network switch on the test panel: "Admob: on" or
// "Admob: off", following the manager's enable flag. It reads the manager
// without making one, so an idle panel writes nothing to the log.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class Text;

class AdSwitchLabel : public Component {
  WH_COMPONENT(AdSwitchLabel)
 public:
  std::string network = "Admob";  // "Admob", "Unity", "chartboost", "facebook" or "applovin"
  Ref<Text> text;

  void describe(Fields& f) override { f("network", network).required("text", text); }
  std::string check() const override;
  void update() override;

 private:
  int shown_ = -1;  // -1 nothing yet, else the flag shown
};

}  // namespace wh
