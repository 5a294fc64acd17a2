/*
 * Passes a component's requests on to its object and world, where delayed calls and sequences are
 * scheduled, so the component must already be attached to an object. Operations are found by name
 * in the type description; invoking or calling an unknown one is logged and does nothing more.
 */
#include "platform/core/component.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

Node& Component::node() const {
  return object_->node();
}
World& Component::world() const {
  return object_->world();
}

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // While the object is loading only the flag changes, and the world is not told from here.
  if (!object_->loading_) world().refresh_component(this);
}

void Component::invoke(std::string_view operation, float delay) {
  invoke_repeating(operation, delay, 0.0f);
}

void Component::invoke_repeating(std::string_view operation, float delay, float rate) {
  const Operation* op = type().find_operation(operation);
  if (!op) {
    Log::error("{} on '{}': no operation '{}' to invoke", type().name, object_->path(), operation);
    return;
  }
  world().add_invoke(*this, *op, delay, rate);
}

void Component::cancel_invoke(std::string_view operation) {
  world().cancel_invokes(*this, operation);
}

void Component::cancel_invoke() {
  world().cancel_invokes(*this, {});
}

bool Component::is_invoking(std::string_view operation) const {
  return world().has_invoke(*this, operation);
}

bool Component::call(std::string_view operation, const OpArg& arg) {
  const Operation* op = type().find_operation(operation);
  if (!op) {
    Log::error("{} on '{}': no operation '{}'", type().name, object_->path(), operation);
    return false;
  }
  op->call(*this, arg);
  // True means the operation was found and has returned, not that it succeeded.
  return true;
}

void Component::start_sequence(Sequence sequence) {
  world().schedule(sequence.release(), id_);
}

void Component::stop_sequences() {
  world().stop_sequences(*this);
}

}  // namespace wh
