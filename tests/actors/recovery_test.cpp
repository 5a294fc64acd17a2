// Vehicles and the walking player kept in play on the real physics: a vehicle
// left on its roof or side is set back on its wheels where it lies, and one
// that drives off the end of the ground is put back, standing, on the road a
// moment before the edge. The vehicles are the game's templates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/car_controller.hpp"
#include "actors/recovery.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 1.0f / 50;

// One tile of road, 200 m long, from z -100 to 100; beyond it nothing.
const char* ROAD = R"({"name": "Road", "position": [0, -0.5, 0],
                      "components": [{"type": "BoxCollider", "size": [60, 1, 200]}]})";

std::string scene(const std::string& vehicle, Vec3 at, Vec3 euler) {
  auto v = [](Vec3 p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           "]";
  };
  return std::string(R"({"objects": [)") + ROAD + R"(, {"name": ")" + vehicle +
         R"(", "template": ")" + vehicle + R"(", "position": )" + v(at) + R"(, "rotation": )" +
         v(euler) + "}]}";
}

bool all_wheels_down(const Object& o) {
  std::vector<WheelCollider*> wheels;
  o.get_components_in_children(wheels);
  for (const WheelCollider* w : wheels)
    if (!w->isGrounded) return false;
  return !wheels.empty();
}

float heading(const Node& n) {
  return std::atan2(n.forward().x, n.forward().z) * math::RAD2DEG;
}

TEST(Recovery, AVehicleOnItsRoofOrSideIsSetBackOnItsWheelsWhereItLies) {
  struct Case {
    const char* pose;
    Vec3 euler;
    float heading;
    const char* extra;  // more scenery
  };
  // On its side the car only stays when something holds it: here a wall
  // against its underside.
  const Case cases[] = {
      {"on its roof", {0, 30, 180}, 30, ""},
      {"on its side against a wall",
       {0, 0, 90},
       0,
       R"(, {"name": "Wall", "position": [1.3, 2, 0],
            "components": [{"type": "BoxCollider", "size": [1, 4, 10]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    TestWorld w;
    std::string text = scene("Car", {0, 1.5f, 0}, c.euler);
    text.insert(text.size() - 2, c.extra);
    w.load(text);
    Object* car = w.get("/Car");
    Recovery* recovery = car->get_component<Recovery>();
    ASSERT_NE(recovery, nullptr) << "the template carries a Recovery";
    w.run_for(2, DT);  // comes to rest where it fell
    ASSERT_LT(car->node().up().y, 0.7f) << "lies " << c.pose;
    const Vec3 lying = car->node().position();
    ASSERT_EQ(recovery->rightings, 0) << "it waits before righting the car";

    w.run_for(recovery->uprightDelay + 1.5f, DT);
    const Vec3 now = car->node().position();
    EXPECT_EQ(recovery->rightings, 1);
    EXPECT_GT(car->node().up().y, 0.95f) << "back on its wheels";
    EXPECT_TRUE(all_wheels_down(*car));
    EXPECT_LT(std::hypot(now.x - lying.x, now.z - lying.z), 2.5f) << "where it lay";
    EXPECT_NEAR(math::delta_angle(c.heading, heading(car->node())), 0, 5) << "facing as it did";
    EXPECT_LT(glm::length(car->get_component<RigidBody>()->velocity), 0.5f);
  }
}

TEST(Recovery, AVehicleRightOnItsWheelsOrStillRollingIsLeftAlone) {
  TestWorld w;
  w.load(scene("Car", {0, 0.7f, 0}, {0, 0, 0}));
  Object* car = w.get("/Car");
  const Recovery* recovery = car->get_component<Recovery>();
  ASSERT_NE(recovery, nullptr);
  w->system<Input>().script().set_axis("Vertical", 1);
  w.run_for(8, DT);
  EXPECT_EQ(recovery->rightings, 0);
  EXPECT_EQ(recovery->recoveries, 0);
  EXPECT_GT(car->node().position().z, 30) << "drives on undisturbed";
}

// The truck stands on its wheels but its trailer lies on its roof (holding the
// truck's rear off the road) or on its side against a wall: the rig is set
// back on its wheels, and drives on.
TEST(Recovery, ATruckWhoseTrailerLiesOnItsRoofOrSideIsRightedWithItsTrailer) {
  struct Case {
    const char* pose;
    float roll;
    const char* extra;  // more scenery
  };
  const Case cases[] = {
      {"on its roof", 180, ""},
      {"on its side against a wall", 90,
       R"(, {"name": "Wall", "position": [2.2, 2, -6],
            "components": [{"type": "BoxCollider", "size": [1, 4, 6]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    TestWorld w;
    std::string text = scene("TruckTrailer", {0, 0.7f, 0}, {0, 0, 0});
    text.insert(text.size() - 2, c.extra);
    w.load(text);
    Object* truck = w.get("/TruckTrailer/Truck");
    Object* trailer = w.get("/TruckTrailer/Trailer");
    Recovery* recovery = truck->get_component<Recovery>();
    ASSERT_NE(recovery, nullptr);
    w.run_for(1, DT);
    // Tip the trailer about its length, its king pin where it was.
    const Vec3 king_pin(0, 0.45f, 3.0f);
    const Vec3 pin = trailer->node().position() + trailer->node().rotation() * king_pin;
    const Quat tipped = trailer->node().rotation() * math::euler_to_quat({0, 0, c.roll});
    trailer->node().set_rotation(tipped);
    trailer->node().set_position(pin - tipped * king_pin + Vec3(0, 0.3f, 0));
    w.run_for(2, DT);
    ASSERT_LT(trailer->node().up().y, 0.7f) << "the trailer lies " << c.pose;
    ASSERT_GE(truck->node().up().y, 0.7f) << "the truck stands";
    ASSERT_EQ(recovery->rightings, 0);
    const Vec3 lying = truck->node().position();

    w.run_for(recovery->uprightDelay + 1.5f, DT);
    EXPECT_EQ(recovery->rightings, 1);
    const Vec3 now = truck->node().position();
    EXPECT_LT(std::hypot(now.x - lying.x, now.z - lying.z), 2.5f) << "where it lay";
    for (const Object* o : {truck, trailer}) {
      EXPECT_GT(o->node().up().y, 0.95f) << o->name() << " back on its wheels";
      EXPECT_TRUE(all_wheels_down(*o)) << o->name();
    }
    w->system<Input>().script().set_axis("Vertical", 1);
    w.run_for(6, DT);
    EXPECT_GT(truck->node().position().z - now.z, 15) << "drives on";
    EXPECT_GT(trailer->node().up().y, 0.95f);
  }
}

// Full throttle north off the end of the road: the vehicle falls, and is put
// back upright on the road short of the edge, at rest, facing the way it went.
TEST(Recovery, AVehicleThatFallsOffTheWorldIsPutBackOnTheRoadBeforeTheEdge) {
  struct Case {
    const char* name;
    const char* body;
    const char* trailer;
  };
  const Case cases[] = {{"Car", "/Car", nullptr},
                        {"TruckTrailer", "/TruckTrailer/Truck", "/TruckTrailer/Trailer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.load(scene(c.name, {0, 0.7f, 40}, {0, 0, 0}));
    Object* body = w.get(c.body);
    Recovery* recovery = body->get_component<Recovery>();
    ASSERT_NE(recovery, nullptr);
    w->system<Input>().script().set_axis("Vertical", 1);
    bool fell = false;
    for (int i = 0; i < 40 * 50 && recovery->recoveries == 0; ++i) {
      w->step(DT);
      fell = fell || body->node().position().y < -1;
    }
    ASSERT_TRUE(fell) << "drove off the end";
    ASSERT_EQ(recovery->recoveries, 1) << "was put back";
    w->system<Input>().script().set_axis("Vertical", 0);
    w.run_for(1.5f, DT);
    const Vec3 p = body->node().position();
    EXPECT_GT(p.z, 50) << "near where it fell";
    EXPECT_LT(p.z, 99) << "short of the edge";
    EXPECT_LT(std::abs(p.x), 5);
    EXPECT_GT(p.y, 0) << "on the road, not under it";
    EXPECT_GT(body->node().up().y, 0.95f);
    EXPECT_NEAR(math::delta_angle(0, heading(body->node())), 0, 10);
    EXPECT_TRUE(all_wheels_down(*body));
    if (c.trailer) {
      const Object* trailer = w.get(c.trailer);
      const Vec3 behind = body->node().position() - trailer->node().position();
      EXPECT_GT(behind.z, 3) << "the trailer comes along, behind the truck";
      EXPECT_LT(std::abs(behind.x), 1.5f);
      EXPECT_TRUE(all_wheels_down(*trailer));
    }
  }
}

}  // namespace
}  // namespace wh::test
