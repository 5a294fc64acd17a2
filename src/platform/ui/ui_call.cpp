/*
 * Resolves the names in a binding to a component's operation and calls it. check() follows target,
 * component, operation and argument in that order and returns the first problem as text. invoke()
 * repeats the lookup on each call, so a target that has gone since is logged instead of called.
 * Both convert a fixed argument through static_argument, so what passes the check converts the
 * same way in the call.
 */
#include "platform/ui/ui_call.hpp"

#include <charconv>

#include "platform/core/log.hpp"
#include "platform/core/object.hpp"

namespace wh {
namespace {

// The whole string must be a number. from_chars stops at the first character it cannot use, so the
// test p == end refuses "12px"; an empty string, a leading space or a plus sign fails as well.
template <class T>
bool parse_number(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

const char* kind_name(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::Bool:
      return "true or false";
    case ArgKind::String:
      return "a text";
  }
  return "?";
}

}  // namespace

// Takes the first component whose type name matches, so a second one of the same type on the
// object cannot be reached.
Component* UiCall::find_component() const {
  Object* o = target.get();
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (c->type().name == component) return c.get();
  return nullptr;
}

// Converts the argument to the kind the operation takes and returns false if it does not fit. Even
// then out holds a value of that kind, such as 0 for "abc" as an int. A text operation accepts
// anything, an empty string included.
bool UiCall::static_argument(const Operation& op, OpArg& out) const {
  switch (op.arg) {
    case ArgKind::None:
      out = std::monostate{};
      return argument.empty();
    case ArgKind::String:
      out = argument;
      return true;
    case ArgKind::Bool:
      out = argument == "true";
      return argument == "true" || argument == "false";
    case ArgKind::Int: {
      int v = 0;
      out = v;
      if (!parse_number(argument, v)) return false;
      out = v;
      return true;
    }
    case ArgKind::Float: {
      float v = 0;
      out = v;
      if (!parse_number(argument, v)) return false;
      out = v;
      return true;
    }
  }
  return false;
}

std::string UiCall::check(bool value_call) const {
  const Object* o = target.get();
  if (!o) return "no target object";
  const Component* c = find_component();
  if (!c) return "'" + o->name() + "' has no component '" + component + "'";
  const Operation* op = c->type().find_operation(operation);
  if (!op) return component + " has no operation '" + operation + "'";
  // For a value call the slider supplies the argument, so one written in the binding is refused
  // instead of being silently ignored.
  if (value_call) {
    if (!argument.empty()) return "a value change passes the value: no argument";
    if (op->arg != ArgKind::Float && op->arg != ArgKind::Int && op->arg != ArgKind::None)
      return component + "." + operation + " cannot take the value (it takes " +
             kind_name(op->arg) + ")";
    return {};
  }
  OpArg arg;
  if (!static_argument(*op, arg))
    return component + "." + operation + " takes " + kind_name(op->arg) + ", not argument '" +
           argument + "'";
  return {};
}

void UiCall::invoke(bool value_call, float value) const {
  Component* c = find_component();
  if (!c) {
    Log::warning("ui: {}.{} not called: its object or component is gone", component, operation);
    return;
  }
  const Operation* op = c->type().find_operation(operation);
  OpArg arg;
  if (op && value_call) {
    if (op->arg == ArgKind::Float) arg = value;
    // The cast drops the fraction: 2.9 is passed as 2.
    if (op->arg == ArgKind::Int) arg = int(value);
  } else if (op) {
    static_argument(*op, arg);
  }
  c->call(operation, arg);
}

std::string check_calls(const std::vector<UiCall>& calls, const char* field, bool value_call) {
  for (size_t i = 0; i < calls.size(); ++i) {
    const std::string problem = calls[i].check(value_call);
    // Entries count from 0, so a fault in the second call of onValueChanged starts with
    // "onValueChanged/1: ".
    if (!problem.empty()) return std::string(field) + "/" + std::to_string(i) + ": " + problem;
  }
  return {};
}

}  // namespace wh
