#pragma once
// Steps that the mission triggers and cutscenes share: the player test of
// a trigger, taking over the player's vehicle, freezing it, disarming a
// trigger, and reaching the scene's flow services. Scene singletons that a
// fixture or a level lacks are reported, not dereferenced.
#include <string>
#include <string_view>

#include "platform/core/component.hpp"

namespace wh {

class Collider;
class Fader;
class GameManager;
class MinimapFollow;
class RuntimeInstruction;
class Timer;

namespace mission {

inline constexpr std::string_view PLAYER_TAG = "Player";

// A trigger reacts only to colliders of objects tagged "Player".
bool is_player(const Collider& collider);

// The vehicle whose collider entered: the nearest drive controller on the
// collider's object or its parents, switched off so that the vehicle no
// longer answers the controls. Null (and logged) when there is none.
Object* take_vehicle(const Collider& collider, const Component& trigger);

// Constrains all six axes of the vehicle's rigid body: it stands where it is.
void freeze(Object* vehicle);

// Switches off the trigger's own renderer and box collider and deactivates
// its first child (the marker), so that it cannot fire again.
void disarm(Object& trigger);

// The arrival at a parking trigger that ends a drive for good: disarm the
// trigger, take the vehicle into `vehicle`, withdraw the driving controls,
// freeze the vehicle, and cover the screen for a second.
void park(Component& trigger, const Collider& collider, ObjRef& vehicle);

void set_active(const ObjRef& o, bool on);

// The scene's services; null and a warning when the scene has none.
GameManager* game_manager();
Timer* countdown();
Fader* fader();
RuntimeInstruction* instruction_line();

// The follow component of the flow manager's `Map` (on the object, or below
// it); null and a warning when the map has none.
MinimapFollow* minimap(const GameManager& gm);

// The screen covers used by the missions; each sets the uncover time to 1 s first.
void fade_in(float fade_in_time, float wait);
void radial_fill_in(float fill_time, float wait);
void print_instruction(const std::string& text, float reset_time);

}  // namespace mission
}  // namespace wh
