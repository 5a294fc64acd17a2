// Triggers: enter, stay and exit once per passage, delivered to both objects with the other
// collider, and exits when the collider inside is switched off or destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"
#include "scene_text.hpp"
#include "support/test_world.hpp"

namespace wh {

// Writes what it hears: "enter Ball Player", "stay ...", "exit ...".
class TriggerProbe : public Component {
  WH_COMPONENT(TriggerProbe)
 public:
  // Enters and exits in the order they arrive. Stays are kept out, so a test can compare the whole
  // list however many steps the overlap lasted.
  std::vector<std::string> heard;
  // Counts calls whichever collider they are for, so it stands for steps only while a single
  // collider is inside.
  int stays = 0;
  void on_trigger_enter(Collider& c) override { note("enter", c); }
  void on_trigger_stay(Collider&) override { ++stays; }
  void on_trigger_exit(Collider& c) override { note("exit", c); }

 private:
  // The name comes from the other collider's object and the tag from the collider itself, so both
  // must still be readable when an exit is delivered.
  void note(const char* what, Collider& c) {
    heard.push_back(std::string(what) + " " + c.object().name() + " " + c.tag());
  }
};
WH_REGISTER_COMPONENT(TriggerProbe)

namespace test {
namespace {

// Fifty steps a second; the expected stay counts and distances per step below depend on it.
constexpr float STEP = 0.02f;
const std::string PROBE = R"({"type": "TriggerProbe"})";
// The box is 2 m wide and so reaches 1 m to each side of its object's position.
const std::string TRIGGER_BOX = box(Vec3(2), R"("isTrigger": true)");

// Gives null if no object is found or it carries no probe; the tests use the result directly, so
// their scenes must provide both.
TriggerProbe* probe(TestWorld& w, const char* name) {
  Object* o = w.get(name);
  return o ? o->get_component<TriggerProbe>() : nullptr;
}

using Heard = std::vector<std::string>;

// A ball tagged "Player" flies through a trigger box at 5 m/s.
std::string passage() {
  // With gravity off and both objects at height 5, the ball keeps a straight line through the
  // gate's middle.
  return scene({object("Gate", Vec3(0, 5, 0), TRIGGER_BOX + ", " + PROBE),
                object("Ball", Vec3(-4, 5, 0),
                       body(1, R"("useGravity": false, "velocity": [5, 0, 0])") + ", " +
                           box(Vec3(0.5f)) + ", " + PROBE,
                       R"("tag": "Player")")});
}

TEST(TriggerTest, BodyPassingThroughEntersOnceAndExitsOnceWithItsTag) {
  TestWorld w;
  w.load(passage());
  // In 2 s the ball covers 10 m, from x = -4 to 6. The gate ends at x = 1, so the exit falls well
  // within the run.
  w.run_for(2, STEP);
  EXPECT_EQ(probe(w, "Gate")->heard, (Heard{"enter Ball Player", "exit Ball Player"}));
  // About 2.5 m of overlap at 5 m/s: half a second of stays.
  EXPECT_NEAR(probe(w, "Gate")->stays, 25, 3);
  EXPECT_EQ(probe(w, "Ball")->heard, (Heard{"enter Gate Untagged", "exit Gate Untagged"}))
      << "the other object hears the trigger too";
}

TEST(TriggerTest, EnterIsDeliveredAfterTheStepInWhichTheBodyArrives) {
  TestWorld w;
  w.load(passage());
  Object* ball = w.get("Ball");
  TriggerProbe* gate = probe(w, "Gate");
  int steps = 0;
  // The limit of 100 steps ends the loop if no enter ever comes. The ball moves 0.1 m a step and
  // first touches at x = -1.25, so the tolerance of 0.11 below allows for one step.
  while (gate->heard.empty() && steps < 100) {
    w.step(1, STEP);
    ++steps;
  }
  // The ball's near face reaches the gate's far face (x = -1) after 2.75 m.
  EXPECT_NEAR(ball->node().position().x, -1.25f, 0.11f);
}

TEST(TriggerTest, SwitchingTheColliderInsideOffDeliversTheExit) {
  TestWorld w;
  w.load(
      scene({object("Zone", Vec3(0, 0, 0), box(Vec3(10), R"("isTrigger": true)") + ", " + PROBE),
             object("Crate", Vec3(0, 0, 0), box(Vec3(1)) + ", " + body(1, R"("useGravity": false)"),
                    R"("tag": "Player")")}));
  w.step(5, STEP);
  TriggerProbe* zone = probe(w, "Zone");
  EXPECT_EQ(zone->heard, Heard{"enter Crate Player"});
  // Only the collider goes off; the object and its body stay active and in place, so the exit
  // cannot come from movement.
  w.get("Crate")->get_component<BoxCollider>()->set_enabled(false);
  w.step(3, STEP);
  EXPECT_EQ(zone->heard, (Heard{"enter Crate Player", "exit Crate Player"}));
  w.get("Crate")->get_component<BoxCollider>()->set_enabled(true);
  w.step(3, STEP);
  EXPECT_EQ(zone->heard.back(), "enter Crate Player") << "switched on again, it enters again";
}

TEST(TriggerTest, DestroyingTheObjectInsideDeliversTheExit) {
  TestWorld w;
  w.load(scene({object("Zone", Vec3(0, 0, 0), box(Vec3(10), R"("isTrigger": true)") + ", " + PROBE),
                object("Crate", Vec3(0, 0, 0), box(Vec3(1)), R"("tag": "Player")")}));
  // A collider without a body is scenery until it moves; then triggers find it.
  w.step(1, STEP);
  // Half a metre leaves the crate well inside the 10 m zone, so this move can cause an enter but
  // no exit.
  w.get("Crate")->node().set_position(Vec3(0.5f, 0, 0));
  w.step(3, STEP);
  TriggerProbe* zone = probe(w, "Zone");
  ASSERT_EQ(zone->heard, Heard{"enter Crate Player"});
  // The exit expected below still carries the crate's name and tag, which the probe reads through
  // the collider, so it has to be delivered while these can still be read.
  w->destroy(w.get("Crate"));
  w.step(3, STEP);
  EXPECT_EQ(zone->heard, (Heard{"enter Crate Player", "exit Crate Player"}));
  // A destroyed collider must not leave its pair behind in the list of overlaps.
  EXPECT_EQ(w->system<Physics>().trigger_overlap_count(), 0u);
}

TEST(TriggerTest, DeactivatingTheTriggerTellsTheObjectInside) {
  TestWorld w;
  w.load(scene({object("Zone", Vec3(0, 0, 0), box(Vec3(10), R"("isTrigger": true)")),
                object("Crate", Vec3(0, 0, 0),
                       box(Vec3(1)) + ", " + PROBE + ", " + body(1, R"("useGravity": false)"))}));
  w.step(3, STEP);
  // Here the probe sits on the crate and the trigger is what vanishes, so the exit has to reach
  // the side that remains.
  w.get("Zone")->set_active(false);
  w.step(3, STEP);
  EXPECT_EQ(probe(w, "Crate")->heard, (Heard{"enter Zone Untagged", "exit Zone Untagged"}));
}

TEST(TriggerTest, ColliderMovedThroughItsNodeIsSeenWhereItIs) {
  TestWorld w;
  w.load(scene({object("Zone", Vec3(10, 0, 0), TRIGGER_BOX + ", " + PROBE),
                object("Walker", Vec3(0, 0, 0), box(Vec3(1)), R"("tag": "Player")")}));
  Object* walker = w.get("Walker");
  // The walker goes 20 m in steps of 0.2 m without a body or velocity. It overlaps the zone from x
  // = 8.5 to 11.5, about 15 steps, yet only one enter and one exit may result.
  for (int i = 0; i < 100; ++i) {
    walker->node().translate(Vec3(0.2f, 0, 0));
    w.step(1, STEP);
  }
  EXPECT_EQ(probe(w, "Zone")->heard, (Heard{"enter Walker Player", "exit Walker Player"}));
}

TEST(TriggerTest, TriggersSeeEachOtherButNotTheirOwnObject) {
  // Two walkers face each other, each with a solid collider and a sensor trigger in front
  // as a child, as traffic cars carry them: a sensor reports the other walker's sensor and
  // body, never its own walker.
  auto walker = [](const char* name, Vec3 at, float yaw, const char* tag) {
    // The sensor is 2 m long around z = 1.5, so it starts at z = 0.5, right at its own walker's
    // front face. Without the rule against its own object it could report that walker.
    return object(name, at, box(Vec3(1)),
                  fmt::format(R"("tag": "{}", "rotation": [0, {}, 0])", tag, yaw),
                  object("Sensor", Vec3(0, 0, 1.5f),
                         box(Vec3(1, 1, 2), R"("isTrigger": true)") + ", " + PROBE));
  };
  TestWorld w;
  w.load(scene({walker("A", Vec3(0, 0, 0), 0, "PublicVehicle"),
                walker("B", Vec3(0, 0, 6), 180, "Pedestrian")}));
  Object* a = w.get("A");
  // A moves 3.2 m in all. Its sensor's front goes from z = 2.5 to 5.7, past B's sensor at 3.5 and
  // B's face at 5.5. Both overlaps still last at the end, so no exit is expected.
  for (int i = 0; i < 64; ++i) {
    a->node().translate(Vec3(0, 0, 0.05f));
    w.step(1, STEP);
  }
  // A's sensor meets B's sensor after 1 m, B itself after 3 m.
  EXPECT_EQ(w.get("/A/Sensor")->get_component<TriggerProbe>()->heard,
            (Heard{"enter Sensor Untagged", "enter B Pedestrian"}));
  EXPECT_EQ(w.get("/B/Sensor")->get_component<TriggerProbe>()->heard,
            (Heard{"enter Sensor Untagged", "enter A PublicVehicle"}));
}

TEST(TriggerTest, SleepingBodyStaysInsideAndExitsWhenItLeaves) {
  TestWorld w;
  w.load(scene({ground(), object("Pad", Vec3(0, 0.5f, 0), TRIGGER_BOX + ", " + PROBE),
                object("Crate", Vec3(0, 0.5f, 0), body(5) + ", " + box(Vec3(1)))}));
  w.run_for(4, STEP);
  TriggerProbe* pad = probe(w, "Pad");
  EXPECT_TRUE(w.get("Crate")->get_component<RigidBody>()->IsSleeping());
  EXPECT_EQ(pad->heard, Heard{"enter Crate Untagged"});
  const int stays = pad->stays;
  w.step(10, STEP);
  EXPECT_EQ(pad->stays, stays + 10) << "still inside while asleep";
  // One jump of 20 m takes the sleeping crate out of the pad, so the new position must be noticed
  // although the body was asleep.
  w.get("Crate")->node().set_position(Vec3(20, 0.5f, 0));
  w.step(2, STEP);
  EXPECT_EQ(pad->heard.back(), "exit Crate Untagged");
}

TEST(TriggerTest, TriggerSwitchedOnAroundASleepingBodyReportsIt) {
  TestWorld w;
  w.load(scene({ground(),
                object("Pad", Vec3(0, 0.5f, 0), TRIGGER_BOX + ", " + PROBE, R"("active": false)"),
                object("Crate", Vec3(0, 0.5f, 0), body(5) + ", " + box(Vec3(1)))}));
  // The pad is inactive while the crate comes to rest, so neither of them moves when the pad is
  // switched on and the overlap must be found without any motion.
  w.run_for(4, STEP);
  ASSERT_TRUE(w.get("Crate")->get_component<RigidBody>()->IsSleeping());
  Object* pad = w->find("Pad");
  ASSERT_EQ(pad, nullptr) << "inactive objects are not found";
  // The list of roots still holds inactive objects, which makes it the way to reach the pad that
  // find passes over.
  for (Object* r : w->roots())
    if (r->name() == "Pad") r->set_active(true);
  w.step(2, STEP);
  EXPECT_EQ(probe(w, "Pad")->heard, Heard{"enter Crate Untagged"});
}

}  // namespace
}  // namespace test
}  // namespace wh
