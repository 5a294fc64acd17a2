// The zones of the live zoo: animals walking their paths into a zone take
// its state; others passing through change nothing.
#include <gtest/gtest.h>

#include "actors/live_animals_states.hpp"
#include "platform/anim/animator.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "support/scene_json.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// The tests let an animal walk a straight path into a trigger zone and check the speed and
// animator flag it has afterwards. The walker's mover drives it along the path, its collider meets
// the zone's trigger, and the zone then writes its state into the mover and the animator. A walker
// with another tag makes the same trip and must come out unchanged.
json walker(const std::string& tag) {
  json params = json::array();
  for (const char* p : {"Idle", "walk", "run", "eat"})
    params.push_back({{"name", p}, {"type", "bool"}});
  json def = {{"parameters", params}, {"states", {{{"name", "Idle"}}}}, {"default_state", "Idle"}};
  json o = object("Walker", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                             {{"type", "Animator"}, {"definition", def}},
                             {{"type", "WaypointMover"}, {"path", "Path"}, {"speed", 1.5}}});
  o["tag"] = tag;
  return o;
}

std::string zoo(int state, const std::string& tag) {
  // The zone is 2 m deep around z = 5, so it spans z from 4 to 6 on the walker's way.
  json zone =
      placed(object("Zone", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
                             {{"type", "LiveAnimalsStates"}, {"MyState", state}}}),
             {0, 0, 5});
  // The path runs 20 m without looping, so a walker at 1.5 m/s is still under way after the 4 s of
  // the test.
  json path = object(
      "Path", {{{"type", "WaypointPath"}, {"loop", false}, {"points", {{0, 0, 0}, {0, 0, 20}}}}});
  return json{{"objects", {path, zone, walker(tag)}}}.dump();
}

TEST(LiveAnimalsStates, AnimalsEnteringTakeTheZonesStateOthersDoNot) {
  struct Case {
    int state;
    const char* tag;
    float speed;
    const char* on;  // the one animator flag set, or none
  };
  const Case cases[] = {
      {0, "Animal", 0, "Idle"}, {1, "Animal", 1.5f, "walk"},  {2, "Animal", 3.5f, "run"},
      {3, "Animal", 0, "eat"},  {0, "Player", 1.5f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("state ") + std::to_string(c.state) + " " + c.tag);
    TestWorld w;
    w.load(zoo(c.state, c.tag));
    w.run_for(4);  // 1.5 m/s: inside the zone after about 2.7 s
    Object* walker = w.get("Walker");
    EXPECT_FLOAT_EQ(walker->get_component<WaypointMover>()->speed, c.speed);
    Animator* a = walker->get_component<Animator>();
    // All four flags are checked, so a second one left on also fails; a null name expects all of
    // them off.
    for (const char* flag : {"Idle", "walk", "run", "eat"})
      EXPECT_EQ(a->get_bool(flag), c.on && std::string(c.on) == flag) << flag;
    auto* zone = w.get("Zone")->get_component<LiveAnimalsStates>();
    // The zone holds the speed the animal arrived with, 1.5 in every state, and stays at 0 when
    // the visitor is not an animal.
    EXPECT_FLOAT_EQ(zone->Speed, std::string(c.tag) == "Animal" ? 1.5f : 0.0f);
  }
}

}  // namespace
}  // namespace wh::test
