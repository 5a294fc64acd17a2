#pragma once
// Lays out the canvases' object trees into boxes, in draw order (a parent
// before its children, siblings in order, canvases by sorting order).
// Inactive objects and subtrees at group alpha 0 are left out, and so are
// the on-screen controls when `hide_controls` is set.
#include <vector>

#include "platform/ui/ui_box.hpp"

namespace wh {

class Canvas;
class Object;

struct UiNode {
  Object* object;
  UiBox box;
  int parent;  // index of the parent's node, -1 for a canvas
};

class UiLayout {
 public:
  // `canvases` in draw order; `screen` in pixels.
  static void build(const std::vector<Canvas*>& canvases, Vec2 screen, std::vector<UiNode>& out,
                    bool hide_controls = false);
  // The box of `o` under a parent box.
  static UiBox child_box(const Object& o, const UiBox& parent);

 private:
  static void add_subtree(Object& o, const UiBox& parent, int parent_index,
                          std::vector<UiNode>& out, bool hide_controls);
};

}  // namespace wh
