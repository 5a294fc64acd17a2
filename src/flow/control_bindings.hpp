#pragma once
// The player's key and gamepad bindings (Bindings over the input map of
// content/input.json), kept in the world's store beside the saved progress
// under keys of their own, "Bindings.<input>.<Positive|Negative>.<slot>",
// each holding the bound control's code (-1: nothing bound). The first use
// in a world reads them and puts the bound map in the input service; each
// change is stored, flushed and applied at once.
//
// A stored set that cannot be used as it stands falls back, input by input,
// to the defaults: an action with a missing slot or a code of no control,
// and both actions of a control bound twice (repeated until none is). Keys
// of inputs the map no longer has are dropped. The log has one warning that
// names them all, and the corrected set is stored back.
#include <string>
#include <vector>

#include "platform/core/system.hpp"
#include "platform/input/bindings.hpp"

namespace wh {

class Store;
class World;

class ControlBindings : public System {
 public:
  explicit ControlBindings(World& world);

  const Bindings& bindings() const { return bindings_; }
  // Each of these stores the whole set, flushes and applies it.
  Bindings::Result bind(size_t action, BindingSlot slot, Control c);
  void unbind(size_t action, BindingSlot slot);
  void reset();

  static std::string store_key(const Bindings& b, size_t action, BindingSlot slot);
  // Reads a stored set over `b` (as above); true when the store had bindings.
  static bool read(Store& store, Bindings& b);
  static void write(Store& store, const Bindings& b);

 private:
  void changed();
  World& world_;
  Bindings bindings_;
};

}  // namespace wh
