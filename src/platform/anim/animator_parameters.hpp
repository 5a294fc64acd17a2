#pragma once
// The live parameter values of one animator, by index into its controller's
// parameter list.
#include <vector>

#include "platform/anim/animator_controller.hpp"

namespace wh {

class AnimatorParameters {
 public:
  void reset(const AnimatorController& controller);

  bool get_bool(int i) const { return values_[size_t(i)].b; }
  float get_float(int i) const { return values_[size_t(i)].f; }
  int get_integer(int i) const { return values_[size_t(i)].i; }
  void set_bool(int i, bool v) { values_[size_t(i)].b = v; }
  void set_float(int i, float v) { values_[size_t(i)].f = v; }
  void set_integer(int i, int v) { values_[size_t(i)].i = v; }

  bool holds(const Condition& c) const;
  bool all_hold(const Transition& t) const;
  // Resets the triggers a transition's conditions used: it consumed them.
  void consume_triggers(const Transition& t);

 private:
  struct Value {
    bool b = false;  // bools and triggers
    float f = 0.0f;
    int i = 0;
  };
  std::vector<Value> values_;
  std::vector<ParamType> types_;
};

}  // namespace wh
