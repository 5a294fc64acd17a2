#pragma once
// A named operation that a button click or a slider change calls, bound in
// the scene file:
//
//   {"target": "GameManager", "component": "GameManager", "operation": "btn_pause"}
//   {"target": "Menu", "component": "MainMenuUI", "operation": "Sound", "argument": "1"}
//
// The target object, its component and the operation are checked when the
// scene loads, and so is the argument against the operation's kind, so a bad
// binding refuses the scene instead of failing on the first click.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

struct UiCall {
  ObjRef target;
  std::string component;
  std::string operation;
  std::string argument;  // for operations that take an int, float, bool or text

  void describe(Fields& f) {
    f.required("target", target)("component", component)("operation", operation)("argument",
                                                                                 argument);
  }
  // A message if the binding cannot work. `value_call`: the operation gets the
  // slider's value (it must take a float or an int, or nothing).
  std::string check(bool value_call) const;
  // Calls the operation; `value` is the slider's value for value calls.
  void invoke(bool value_call, float value = 0) const;

 private:
  Component* find_component() const;
  bool static_argument(const Operation& op, OpArg& out) const;
};

// Checks a list of calls; the message names the field and the entry.
std::string check_calls(const std::vector<UiCall>& calls, const char* field, bool value_call);

}  // namespace wh
