#pragma once
// Where a UI object is on the screen: its rect in its own units (the pivot at
// the origin, +y up) and the affine map from there to window pixels (origin
// at the bottom left), with what its canvas groups allow.
#include "platform/core/math.hpp"

namespace wh {

struct Affine2 {
  Vec2 x{1, 0};
  Vec2 y{0, 1};
  Vec2 origin{0, 0};

  Vec2 apply(Vec2 p) const { return origin + x * p.x + y * p.y; }
  Affine2 operator*(const Affine2& b) const {
    return {apply_dir(b.x), apply_dir(b.y), apply(b.origin)};
  }
  Vec2 apply_dir(Vec2 d) const { return x * d.x + y * d.y; }
  // The map back; a degenerate map (scale 0) gives one that sends all to 0.
  Affine2 inverse() const;

  static Affine2 translate(Vec2 t) { return {{1, 0}, {0, 1}, t}; }
  static Affine2 scale(Vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
  static Affine2 rotate(float radians);
};

struct UiBox {
  Affine2 to_screen;
  Vec2 min{0};  // the rect, in the object's own units
  Vec2 max{0};
  float alpha = 1;           // canvas groups' opacity, multiplied
  bool interactable = true;  // no canvas group above says otherwise
  bool blocks_raycasts = true;
  float canvas_scale = 1;  // window pixels per canvas unit

  Vec2 size() const { return max - min; }
  Vec2 centre() const { return (min + max) * 0.5f; }
  bool contains(Vec2 local) const {
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
  }
};

}  // namespace wh
