#include "actors/skid_maker.hpp"

#include <gtest/gtest.h>

#include "platform/render/skid_marks.hpp"
#include "vehicle_fixture.hpp"

namespace wh::test {
namespace {

// The test car's wheels lay marks from 2 m/s sideways; 8 m/s gives full intensity.
class Skids : public ::testing::Test {
 protected:
  void SetUp() override {
    TestCar options;
    options.skid_makers = true;
    w.load(test_car_scene(options));
    body = w.get("Car")->get_component<RigidBody>();
    test_car(w).set_enabled(false);
    skid = w.get("/Car/RL")->get_component<SkidMaker>();
    marks = w.get("SkidMarks")->get_component<SkidMarks>();
    w.run_for(0.5f, 1.0f / 50);  // settle on the suspension
  }
  // One fixed step with the car sliding sideways at `sideways` m/s.
  void slide(float sideways) {
    body->velocity = Vec3(sideways, 0, 0);
    body->angularVelocity = Vec3(0);
    w->step(Clock::FIXED_DELTA);
  }

  TestWorld w;
  RigidBody* body = nullptr;
  SkidMaker* skid = nullptr;
  SkidMarks* marks = nullptr;
};

TEST_F(Skids, FindsItsWheelAndBodyAndEndsTheStripWhileGripping) {
  EXPECT_EQ(skid->myWheelCOl.get(), w.get("/Car/RL")->get_component<WheelCollider>());
  EXPECT_EQ(skid->myrigidbody.get(), body);
  EXPECT_EQ(skid->lastSkid, -1);
  EXPECT_EQ(marks->mark_count(), 0);
}

TEST_F(Skids, ASlideLaysOneStripThatEndsWhenTheWheelGrips) {
  slide(2);  // exactly the threshold
  const int first = skid->lastSkid;
  ASSERT_GE(first, 1);
  const SkidMark* m = marks->mark(first);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->intensity, 2.0f / 8, 1e-3f);
  EXPECT_EQ(m->last, -1) << "a new strip";
  // One step ahead of the contact: 2 m/s x 0.02 s to the side.
  EXPECT_NEAR(m->position.x, skid->wheelHitInfo.point.x + 0.04f, 0.05f);

  slide(12);
  const int second = skid->lastSkid;
  ASSERT_NE(second, first);
  EXPECT_EQ(marks->mark(second)->last, first) << "the strip goes on";
  EXPECT_FLOAT_EQ(marks->mark(second)->intensity, 1) << "above the full-intensity speed";

  slide(0);
  EXPECT_EQ(skid->lastSkid, -1) << "gripping again ends the strip";
  slide(4);
  EXPECT_EQ(marks->mark(skid->lastSkid)->last, -1) << "the next slide starts a new strip";
  EXPECT_NEAR(marks->mark(skid->lastSkid)->intensity, 0.5f, 1e-3f);
}

TEST_F(Skids, BelowTheThresholdNoMarkIsLaid) {
  slide(1.9f);
  EXPECT_EQ(skid->lastSkid, -1);
  EXPECT_EQ(marks->mark_count(), 0);
}

TEST_F(Skids, AHopKeepsTheStripGoing) {
  slide(5);
  ASSERT_GE(skid->lastSkid, 1);
  // Lift the car clear of the ground: the wheels lose contact.
  Object* car = w.get("Car");
  car->node().set_position(car->node().position() + Vec3(0, 3, 0));
  slide(5);
  slide(5);
  ASSERT_FALSE(w.get("/Car/RL")->get_component<WheelCollider>()->isGrounded);
  const int before = skid->lastSkid;
  ASSERT_GE(before, 1);
  const int count = marks->mark_count();
  slide(5);
  slide(5);
  EXPECT_EQ(skid->lastSkid, before) << "in the air the strip is kept";
  EXPECT_EQ(marks->mark_count(), count);
}

}  // namespace
}  // namespace wh::test
