/*
 * Turns the car's steering into a wheel angle, poses two hand targets from it, and later feeds
 * those targets to the animator's IK. update writes the target objects and on_animator_ik reads
 * them back, so the targets themselves are the link between the two. Both hands follow the same
 * scheme, mirrored: a turn and slide from the recorded start pose, then a blend toward another
 * grip once the wheel passes a threshold.
 */
#include "actors/hands.hpp"

#include <algorithm>

#include "actors/car_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object.hpp"

namespace wh {

WH_REGISTER_COMPONENT(hands)

namespace {
// Wheel degrees per degree of steering, and the wheel's lock.
constexpr float WHEEL_RATIO = 8.5f;
constexpr float WHEEL_LOCK = 340;
constexpr float MAX_HAND_TURN = 60;
// How far a hand's target slides sideways per degree of its turn.
constexpr float HAND_SLIDE = 0.0013f;

// Without a target the outputs keep their previous values, which are the identity pose from the
// field defaults at start-up. Local space keeps the pose valid while the car moves.
void record(const ObjRef& target, Quat& rotation, Vec3& position) {
  if (const Object* o = target.get()) {
    rotation = o->node().local_rotation();
    position = o->node().local_position();
  }
}

// Moves the hand's target part of the way (t clamped to 0..1) to a grip point.
void reach(Object& hand, const ObjRef& grip, float t) {
  const Object* g = grip.get();
  if (!g) return;
  // Callers pass values beyond 1 on purpose: at 120 degrees the right hand's 120 / 30 - 2 gives 2,
  // which means fully at the grip.
  t = math::clamp01(t);
  Node& n = hand.node();
  // The blend is done in world space, so the hand target and the grip need not share a parent.
  n.set_position(glm::mix(n.position(), g->node().position(), t));
  n.set_rotation(math::slerp(n.rotation(), g->node().rotation(), t));
}
}  // namespace

void hands::describe(Fields& f) {
  f("anim", anim)("ikWeightLeft1", ikWeightLeft1)("ikWeightRight1", ikWeightRight1)(
      "leftIkTarget", leftIkTarget)("leftIkTarget2", leftIkTarget2)("leftIkTarget3", leftIkTarget3)(
      "leftIkTarget4", leftIkTarget4)("leftIkTarget5", leftIkTarget5)(
      "rightIkTarget", rightIkTarget)("rightIkTarget2", rightIkTarget2)(
      "rightIkTarget3", rightIkTarget3)("rightIkTarget4", rightIkTarget4)(
      "rightIkTarget5", rightIkTarget5)("hintLeft", hintLeft)("hintRight", hintRight)(
      "steerangle", steerangle)("rightHandAngle", rightHandAngle)("leftHandAngle", leftHandAngle);
}

void hands::start() {
  anim = get_component<Animator>();
  record(rightIkTarget, rightHandDefaulRot, rightHandDefaultPos);
  record(leftIkTarget, leftHandDefaulRot, leftHandDefaultPos);
  record(rightIkTarget3, rightHandDefaulRot3, rightHandDefaultPos3);
  record(leftIkTarget3, leftHandDefaulRot3, leftHandDefaultPos3);
  record(rightIkTarget5, rightHandDefaulRot5, rightHandDefaultPos5);
  record(leftIkTarget5, leftHandDefaulRot5, leftHandDefaultPos5);
}

void hands::update() {
  // Looked up every frame, so a change of parent is noticed at once; without a car the targets
  // stay where they were.
  const CarController* car = object().get_component_in_parent<CarController>();
  if (!car) return;
  // The lock is reached at 40 degrees of steering (40 * 8.5 = 340).
  steerangle = std::clamp(car->Steering * WHEEL_RATIO, -WHEEL_LOCK, WHEEL_LOCK);
  pose_right_hand(steerangle);
  pose_left_hand(steerangle);
}

void hands::pose_right_hand(float s) {
  // The hand turns in two windows. From -40 to -100 degrees the turn grows from 0 to 60 and then
  // holds; past -190 the offset changes, the turn falls back to 0, and it grows again from -280 to
  // -340. At -70 it is -40 + 70 = 30.
  const float k = s < -190 ? -280.0f : -40.0f;
  const float r = rightHandAngle = std::clamp(k - s, 0.0f, MAX_HAND_TURN);
  Object* hand = rightIkTarget.get();
  if (!hand) return;
  // Every frame starts again from the start pose, so grip hops never pile up.
  hand->node().set_local_rotation(rightHandDefaulRot * math::euler_to_quat({-r, 0, r * 0.5f}));
  // A full 60 degree turn slides the target by 60 * 0.0013 = 0.078 along its parent's X axis.
  hand->node().set_local_position(rightHandDefaultPos - Vec3(r * HAND_SLIDE, 0, 0));
  if (s > 60) {
    // The blend runs from 0 at 60 degrees to 1 at 90; at 75 it is 0.5.
    reach(*hand, rightIkTarget2, s / 30 - 2);
    set_open(RIGHT_OPEN, true);
    Log::info("Phase 2");
  } else {
    set_open(RIGHT_OPEN, false);
  }
  // Must follow the branch above, which has just closed the hand for these angles. The blend is
  // 0.2 at -110 and reaches 1 at -150.
  if (s < -110) {
    set_open(RIGHT_OPEN, true);
    reach(*hand, rightIkTarget4, s / -50 - 2);
  }
}

void hands::pose_left_hand(float s) {
  // Mirrors the right hand: the turn grows from 40 to 100 degrees, drops to 0 past 190 and grows
  // again from 280 to 340.
  const float k = s > 190 ? -280.0f : -40.0f;
  const float l = leftHandAngle = std::clamp(s + k, 0.0f, MAX_HAND_TURN);
  Object* hand = leftIkTarget.get();
  if (!hand) return;
  hand->node().set_local_rotation(leftHandDefaulRot * math::euler_to_quat({-l, 0, -l * 0.5f}));
  hand->node().set_local_position(leftHandDefaultPos + Vec3(l * HAND_SLIDE, 0, 0));
  if (s < -60) {
    // The blend is 0 at -60 degrees and complete at -90.
    reach(*hand, leftIkTarget2, s / -30 - 2);
    set_open(LEFT_OPEN, true);
  } else {
    set_open(LEFT_OPEN, false);
  }
  // The blend is 0 at 150 degrees and 1 at 200. The hand stays closed during this hop, since the
  // branch above has just cleared the flag.
  if (s > 150) reach(*hand, leftIkTarget5, s / 50 - 3);
}

void hands::set_open(int hash, bool open) {
  if (Animator* a = anim.get()) a->set_bool(hash, open);
}

// The layer is ignored, so a call for any layer writes the same goals.
void hands::on_animator_ik(int) {
  Animator* a = anim.get();
  if (!a) return;
  // A goal or hint without its object gets no weight rather than pulling to the origin.
  const Object* left = leftIkTarget.get();
  const Object* right = rightIkTarget.get();
  const Object* left_hint = hintLeft.get();
  const Object* right_hint = hintRight.get();
  // One weight per side drives the elbow hint, the hand position and the hand rotation, so
  // lowering it releases the whole arm.
  a->set_ik_hint_position_weight(IkHint::LeftElbow, left_hint ? ikWeightLeft1 : 0.0f);
  a->set_ik_hint_position_weight(IkHint::RightElbow, right_hint ? ikWeightRight1 : 0.0f);
  if (left_hint) a->set_ik_hint_position(IkHint::LeftElbow, left_hint->node().position());
  if (right_hint) a->set_ik_hint_position(IkHint::RightElbow, right_hint->node().position());
  a->set_ik_position_weight(IkGoal::LeftHand, left ? ikWeightLeft1 : 0.0f);
  a->set_ik_position_weight(IkGoal::RightHand, right ? ikWeightRight1 : 0.0f);
  if (left) a->set_ik_position(IkGoal::LeftHand, left->node().position());
  if (right) a->set_ik_position(IkGoal::RightHand, right->node().position());
  a->set_ik_rotation_weight(IkGoal::LeftHand, left ? ikWeightLeft1 : 0.0f);
  a->set_ik_rotation_weight(IkGoal::RightHand, right ? ikWeightRight1 : 0.0f);
  if (left) a->set_ik_rotation(IkGoal::LeftHand, left->node().rotation());
  if (right) a->set_ik_rotation(IkGoal::RightHand, right->node().rotation());
}

}  // namespace wh
