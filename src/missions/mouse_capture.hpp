#pragma once
// The mouse is captured (relative mode: hidden, every motion read as a look)
// while the on-foot player looks around in a running level, and released
// everywhere else: in menus, while paused, during a conversation, under a
// full-screen ad and once the level is won or lost. The app makes this
// system when it opens a window; headless it only decides.
#include <cstdint>
#include <vector>

#include "platform/core/system.hpp"

namespace wh {

class CameraController;
class World;

class MouseCapture : public System {
 public:
  explicit MouseCapture(World& world) : world_(world) {}
  ~MouseCapture() override;
  void end_frame() override;

  // Whether the mouse should be captured now; `captured` is what was last applied.
  bool wanted() const;
  bool captured() const { return captured_; }

 private:
  void apply(bool on);

  World& world_;
  bool captured_ = false;
  mutable std::vector<CameraController*> found_;
  mutable uint64_t found_layout_ = 0;
  mutable bool found_valid_ = false;
};

}  // namespace wh
