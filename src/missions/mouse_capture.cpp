/*
 * Decides at the end of the frame whether the mouse should be captured and applies the answer only
 * when it changes. wanted goes through the reasons to release first, then looks for an enabled
 * CameraController with a target in a cached list.
 */
#include "missions/mouse_capture.hpp"

#include <SDL.h>

#include "actors/camera_controller.hpp"
#include "flow/game_manager.hpp"
#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/services/ad_stage.hpp"

namespace wh {

MouseCapture::~MouseCapture() {
  // Gives the mouse back if it is still captured when the system goes away.
  if (captured_) apply(false);
}

void MouseCapture::end_frame() {
  const bool want = wanted();
  if (want != captured_) apply(want);
}

bool MouseCapture::wanted() const {
  const GameManager* gm = GameManager::Instance;
  if (!gm || !gm->active_and_enabled() || gm->isCompleted || gm->isOver) return false;
  if (world_.clock().time_scale() == 0) return false;
  if (const Object* pause = gm->pnPause.get(); pause && pause->active_self()) return false;
  if (const Component* talk = gm->conversation.get(); talk && talk->active_and_enabled())
    return false;
  if (ads_overlay_active()) return false;
  // The rigs, active or not, found again only when the scene's objects change.
  if (!found_valid_ || found_layout_ != world_.layout_version()) {
    found_.clear();
    for (Object* root : world_.roots())
      root->get_components_in_children<CameraController>(found_, true);
    found_layout_ = world_.layout_version();
    // Needed beside the version, since a first version of 0 would match the initial found_layout_.
    found_valid_ = true;
  }
  for (const CameraController* look : found_)
    if (look->active_and_enabled() && look->target) return true;
  return false;
}

void MouseCapture::apply(bool on) {
  // Recorded even without a window, so end_frame does not apply the same answer again.
  captured_ = on;
  // Without a window (headless, offscreen) there is no mouse to capture.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

}  // namespace wh
