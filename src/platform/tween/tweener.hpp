#pragma once
// Tweens: values driven from where they are to a target over a duration, with
// one ease-out curve for all, on game time (frozen while paused) or unscaled
// time. A tween is bound to its target by handle and dies with it; its
// completion action runs once.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/system.hpp"

namespace wh {

class World;
class Object;
class Component;
class Tweener;

// The default easing: ease-out quadratic, 1 - (1 - t)^2.
float ease_out(float t);

// A tween just made, to configure: `tween::move_local_y(o, 0, 0.5f).on_complete(f)`.
class TweenRef {
 public:
  TweenRef(Tweener* owner, uint32_t id) : owner_(owner), id_(id) {}
  TweenRef& on_complete(std::function<void()> fn);
  TweenRef& unscaled(bool on = true);
  TweenRef& delay(float seconds);
  bool running() const;
  uint32_t id() const { return id_; }

 private:
  Tweener* owner_;
  uint32_t id_;
};

class Tweener : public System {
 public:
  explicit Tweener(World& world) : world_(world) {}
  int order() const override { return 100; }
  void after_update() override;

  // `apply` gets the eased progress 0..1; the target (an object or a
  // component, by handle) must stay alive for the tween to run.
  TweenRef add(SlotId target, bool target_is_component, float duration,
               std::function<void(float)> apply);
  // Stops every tween of an object (its own node tweens and those of its components).
  void cancel(const Object& o);
  size_t running() const { return tweens_.size(); }

 private:
  friend class TweenRef;
  struct Entry {
    uint32_t id;
    SlotId target;
    bool component;
    SlotId object;  // the object the target belongs to
    float duration;
    float elapsed = 0;
    float delay = 0;
    bool unscaled = false;
    uint64_t born_frame;
    std::function<void(float)> apply;
    std::function<void()> done;
  };
  Entry* find(uint32_t id);
  bool target_alive(const Entry& e) const;

  World& world_;
  std::vector<Entry> tweens_;
  std::vector<Entry> added_;  // made during after_update: join the next frame
  bool updating_ = false;
  uint32_t next_id_ = 1;
};

namespace tween {
TweenRef move_local(Object& o, Vec3 to, float duration);
TweenRef move_local_x(Object& o, float x, float duration);
TweenRef move_local_y(Object& o, float y, float duration);
// Local Euler angles, each axis the shortest way round.
TweenRef rotate_local(Object& o, Vec3 euler_to, float duration);
TweenRef scale(Object& o, float uniform, float duration);
TweenRef scale(Object& o, Vec3 to, float duration);
// A float or colour of a component, through its setter.
TweenRef value(Component& c, float from, float to, float duration, std::function<void(float)> set);
TweenRef color(Component& c, Color from, Color to, float duration, std::function<void(Color)> set);
void cancel(Object& o);
}  // namespace tween

}  // namespace wh
