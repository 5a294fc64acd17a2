#pragma once
// The animation service: evaluates every enabled animator once a frame, after
// the update hooks, delayed calls and tweens and before late_update (so game
// code sets parameters in update and reads the animated pose in late_update),
// and keeps the controllers and clip sets of content compiled once.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/core/system.hpp"

namespace wh {

class Animator;
class World;

class AnimatorSystem : public System {
 public:
  explicit AnimatorSystem(World& world) : world_(world) {}
  int order() const override { return 200; }  // after tweens
  void after_update() override;

  void add(Animator* a);
  void remove(Animator* a);
  size_t animator_count() const;

  // Whether frames are drawn (on until told otherwise). While off, animators marked
  // poseOnlyWhenDrawn hold back their poses; switching it on writes them.
  void set_drawing(bool on);
  bool drawing() const { return drawing_; }

  // content/animators/NAME.json, compiled; null with `error` set on a fault.
  // Names are plain file names (letters, digits, '_', '-').
  std::shared_ptr<const AnimatorController> controller(std::string_view name, std::string& error);
  // A controller written inline (in a scene); `label` starts its messages.
  std::shared_ptr<const AnimatorController> compile(const ControllerDef& def,
                                                    std::string_view label, std::string& error);
  // content/animators/clips/NAME.json; null with `error` set on a fault.
  const ClipSetDef* clip_set(std::string_view name, std::string& error);

  static bool valid_name(std::string_view name);

 private:
  World& world_;
  std::vector<Animator*> animators_;  // null holes while evaluating
  bool evaluating_ = false;
  bool has_holes_ = false;
  bool drawing_ = true;
  // Faults are kept too, so a bad file is read and reported once.
  struct ControllerEntry {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
  };
  struct ClipSetEntry {
    std::unique_ptr<ClipSetDef> set;
    std::string error;
  };
  std::map<std::string, ControllerEntry, std::less<>> controllers_;
  std::map<std::string, ClipSetEntry, std::less<>> clip_sets_;
};

}  // namespace wh
