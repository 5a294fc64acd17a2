#pragma once
// The autopilot on foot: walks the hunter to the hunt's firing point with
// the movement axes, turns the aim onto the animal with the look axes, and
// taps the reload and fire buttons on the screen, as a person with a phone
// would (the autopilot's tap presses their bound keys when the screen has
// none). It reads where the animal is, as a player sees it on the screen.
#include <functional>

#include "platform/core/math.hpp"

namespace wh {

class AutopilotHunt;
class Object;
class ScriptedInput;
class World;

class HuntPlayer {
 public:
  // Taps an on-screen control; false when it cannot be tapped now.
  using Tap = std::function<bool(const Object&)>;

  // The hunt of the level being played, if its hunter is out; null otherwise.
  static AutopilotHunt* active_hunt(World& world);
  // One frame of the hunt: sets the axes and taps; false once there is
  // nothing left to do on foot (the animal is hit, or shooting is over).
  bool play(World& world, AutopilotHunt& hunt, const Tap& tap);
  // Lets go of the walking and looking axes.
  static void release(ScriptedInput& script);

 private:
  void walk(ScriptedInput& script, const AutopilotHunt& hunt, const Object& camera);
  // Look axes toward `target`; true when the aim is on it.
  bool aim(ScriptedInput& script, const Object& camera, Vec3 target);

  double last_shot_ = -1e9;
  double last_reload_ = -1e9;
  float yaw_rate_ = 0.6f;  // degrees of look per unit of axis per frame, as measured
  float last_x_ = 0;
  float last_look_ = 0;
  bool measured_ = false;
};

}  // namespace wh
