#pragma once
// Platform services that take part in the frame (input, physics, tweens,
// rendering). A world makes each on first use: `world.system<Physics>()`.
namespace wh {

class World;

class System {
 public:
  virtual ~System() = default;
  // Lower runs first within each pass.
  virtual int order() const { return 0; }
  virtual void begin_frame() {}             // input
  virtual void fixed_step(float /*dt*/) {}  // after fixed_update: physics, trigger events
  virtual void after_update() {}            // with sequences and delayed calls: tweens
  virtual void render() {}                  // after late_update
  virtual void end_frame() {}               // after destruction and scene changes
  virtual void scene_changed() {}           // a new scene has been loaded
};

}  // namespace wh
