/*
 * Holds one animator's parameter values and tests transition conditions against them. reset builds
 * two lists in the controller's parameter order, and the tests index both by a condition's
 * parameter without a range check, so reset must run first, with the controller those conditions
 * come from. Testing changes nothing; triggers are cleared in a separate step.
 */
#include "platform/anim/animator_parameters.hpp"

namespace wh {

void AnimatorParameters::reset(const AnimatorController& controller) {
  values_.clear();
  types_.clear();
  for (const ParameterSpec& p : controller.parameters()) {
    // A trigger starts unset even if its default_bool is true.
    values_.push_back(
        {p.type == ParamType::Bool && p.default_bool, p.default_float, p.default_int});
    types_.push_back(p.type);
  }
}

bool AnimatorParameters::holds(const Condition& c) const {
  const Value& v = values_[size_t(c.parameter)];
  switch (c.mode) {
    case ConditionMode::True:
    case ConditionMode::Trigger:
      return v.b;
    case ConditionMode::False:
      return !v.b;
    case ConditionMode::Greater:
      return types_[size_t(c.parameter)] == ParamType::Int ? v.i > c.int_threshold
                                                           : v.f > c.threshold;
    case ConditionMode::Less:
      return types_[size_t(c.parameter)] == ParamType::Int ? v.i < c.int_threshold
                                                           : v.f < c.threshold;
    case ConditionMode::Equals:
      return v.i == c.int_threshold;
    case ConditionMode::NotEqual:
      return v.i != c.int_threshold;
  }
  return false;
}

bool AnimatorParameters::all_hold(const Transition& t) const {
  // With no conditions the answer is true, which leaves an exit time, if there is one, to hold the
  // transition back.
  for (const Condition& c : t.conditions)
    if (!holds(c)) return false;
  return true;
}

void AnimatorParameters::consume_triggers(const Transition& t) {
  for (const Condition& c : t.conditions)
    if (types_[size_t(c.parameter)] == ParamType::Trigger) values_[size_t(c.parameter)].b = false;
}

}  // namespace wh
