#pragma once
// The level content of the mission tests: each mission component in a small
// set of its own, with a vehicle tagged `tag` a few metres short of the
// trigger, facing it.
#include <string>

#include "mission_world.hpp"

namespace wh::test {

// Level 1's arrival: car, cameras, scripted car, the two figures and panels.
json level1_arrival(const std::string& tag = "Player");
// Level 2's jungle parking, with the instruction `message`.
json level2_parking(const std::string& tag = "Player",
                    const std::string& message = "Find the deer");
// Level 3's village parking, with or without its scene.
json level3_parking(bool complete_on_parking, const std::string& tag = "Player");
json level7_parking(const std::string& tag = "Player");
// The opening conversation of level 1.
json opening_cutscene();

// Where the test cars start, and how fast they roll: they reach the trigger
// in a fraction of a second.
inline constexpr float CAR_START_Z = -6;
inline constexpr float CAR_SPEED = 10;

}  // namespace wh::test
