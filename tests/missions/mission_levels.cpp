/*
 * Builds the JSON levels that mission tests hand to MissionWorld, each around one mission
 * component. A builder writes the component's fields as "Level/..." paths and returns objects with
 * the matching names, so a rename has to be made on both sides. The parking and arrival levels
 * pair a car with a trigger for it to roll into, while the opening conversation has no trigger.
 * Conversations share one pair of helpers for their figures and panels.
 */
#include "mission_levels.hpp"

namespace wh::test {
namespace {

// The car is 4 m long, so its front starts at z = -4. The trigger's near edge is at z = -1, and at
// CAR_SPEED the 3 m between them take 0.3 s.
json car(const std::string& tag) {
  return vehicle("Car", tag, {0, 0, CAR_START_Z});
}

json talkers() {
  return {figure("Principal"), figure("Officer"), speech_panel("PrincipalCanv"),
          speech_panel("OfficerCanv")};
}

// Must match talkers(): these paths lead to the figures and panels it creates, and the level needs
// both calls.
void add_talk_fields(json& c) {
  c["PrincipalAnim"] = "Level/Principal";
  c["OfficerAnim"] = "Level/Officer";
  c["PrincipalCanv"] = "Level/PrincipalCanv";
  c["OfficerCanv"] = "Level/OfficerCanv";
  c["PrincipalText"] = "Level/PrincipalCanv/Line";
  c["OfficerText"] = "Level/OfficerCanv/Line";
}

}  // namespace

json level1_arrival(const std::string& tag) {
  json c = {{"type", "Level1Parking"},
            {"CarCam", "Level/CarCam"},
            {"ParkingCam", "Level/ParkingCam"},
            {"ZooCam", "Level/ZooCam"},
            {"ParkingCar", "Level/ParkingCar"}};
  add_talk_fields(c);
  json level = {car(tag),
                object("CarCam"),
                inactive(object("ParkingCam")),
                inactive(object("ZooCam")),
                inactive(object("ParkingCar")),
                trigger("Park", c)};
  for (json& t : talkers()) level.push_back(t);
  return level;
}

json level2_parking(const std::string& tag, const std::string& message) {
  json c = {{"type", "Level2Parking"},
            {"VehicleCam", "Level/VehicleCam"},
            {"ShootingObj", "Level/Shooter"},
            {"Message", message}};
  return {car(tag), object("VehicleCam"), inactive(object("Shooter")), trigger("Park", c)};
}

json level3_parking(bool complete_on_parking, const std::string& tag) {
  json c = {{"type", "Level3Parking"},
            {"VehicleCam", "Level/VehicleCam"},
            {"AnimVehicle", "Level/AnimVehicle"},
            {"AnimCam", "Level/AnimCam"},
            {"HitPerson", "Level/Villager"},
            {"Animal", "Level/Rhino"},
            {"newPos", {4, 3, -2}},
            {"newRot", {20, 300, 0}},
            {"LevelCOmpleteOnParking", complete_on_parking}};
  // The rhino stands on the first point of its path with its mover off, so it stays put until
  // something enables it. At speed 4 the 40 m path lasts 10 s.
  json rhino = placed(figure("Rhino"), {20, 0, 20});
  rhino["components"].push_back(
      {{"type", "WaypointMover"}, {"enabled", false}, {"path", "Level/RhinoPath"}, {"speed", 4}});
  json path =
      object("RhinoPath",
             {{{"type", "WaypointPath"}, {"loop", false}, {"points", {{20, 0, 20}, {20, 0, 60}}}}});
  json cam = inactive(placed(object("AnimCam"), {0, 5, -10}));
  return {car(tag), object("VehicleCam"), inactive(object("AnimVehicle")),
          cam,      figure("Villager"),   rhino,
          path,     trigger("Park", c)};
}

json level7_parking(const std::string& tag) {
  return {car(tag), trigger("Park", {{"type", "Level7Parking"}})};
}

json opening_cutscene() {
  json c = {{"type", "StartCutscene"},
            {"Scene", "Level/Set"},
            {"Car", "Level/Car"},
            {"CarCam", "Level/CarCam"},
            {"Arrows", "Level/Arrows"}};
  add_talk_fields(c);
  // Only the set is active at first; the car, its camera and the arrows are loaded switched off.
  json level = {object("Set", json::array(), {object("SetCamera")}),
                inactive(vehicle("Car", "Player", {0, 0, 0})), inactive(object("CarCam")),
                inactive(object("Arrows")), object("Cutscene", {c})};
  for (json& t : talkers()) level.push_back(t);
  return level;
}

}  // namespace wh::test
