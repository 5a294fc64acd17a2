#pragma once
// A component whose operations record how they were called, for buttons and
// sliders to call.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace wh::test {

class UiProbe : public Component {
  WH_COMPONENT(UiProbe)
 public:
  int hits = 0;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> texts;

  static void register_operations(Operations<UiProbe>& ops) {
    ops.add("Hit", &UiProbe::Hit)
        .add("Count", &UiProbe::Count)
        .add("Value", &UiProbe::Value)
        .add("Say", &UiProbe::Say);
  }
  void Hit() { ++hits; }
  void Count(int n) { ints.push_back(n); }
  void Value(float v) { floats.push_back(v); }
  void Say(std::string s) { texts.push_back(std::move(s)); }
};

}  // namespace wh::test
