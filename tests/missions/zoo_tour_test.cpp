// The zoo tour: the bus arrival's timetable, the direct start, the children
// following the teacher on a navigation mesh, the cage point and the
// teacher's explanation.
#include <gtest/gtest.h>

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "mission_world.hpp"
#include "missions/children_ai.hpp"
#include "missions/look_at.hpp"
#include "platform/anim/animator.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace wh::test {
namespace {

// The definition holds one "Idle" state and no transitions, so the parameters can be set and read
// back without the animator ever leaving that state.
json bool_animator(std::initializer_list<const char*> names) {
  json params = json::array();
  for (const char* p : names) params.push_back({{"name", p}, {"type", "bool"}});
  json def = {{"parameters", params}, {"states", {{{"name", "Idle"}}}}, {"default_state", "Idle"}};
  return {{"type", "Animator"}, {"definition", def}};
}

// The bus scene with `children` children, the group and arrows to hand over.
json bus_scene(int children) {
  // Both lists start as json::array(), so a scene with no children hands over empty lists and not
  // null.
  json kids = json::array();
  json refs = json::array();
  for (int i = 0; i < children; ++i) {
    kids.push_back(inactive(object("Child" + std::to_string(i))));
    // The path repeats the name given to the child above and the "Drop" parent it is placed under
    // below; the three must change together.
    refs.push_back("Level/Drop/Child" + std::to_string(i));
  }
  // The LookAt on the camera is what the timetable test watches to see the cutscene let go of the
  // bus.
  json cam = object("Cam", {{{"type", "LookAt"}, {"Target", "Level/Bus"}, {"m_Speed", 2}}});
  json cutscene = {{"type", "ZooStartCutscene"},
                   {"BusDoor", "Level/Bus/Door"},
                   {"Cam", "Level/Cam"},
                   {"DropongChildParent", "Level/Drop"},
                   {"TeacherPack", "Level/TeacherPack"},
                   {"Arrows", "Level/Arrows"},
                   {"Child", refs}};
  return json::array({placed(object("Bus", json::array(), {object("Door")}), {10, 0, 10}), cam,
                      object("Drop", json::array(), kids), inactive(object("TeacherPack")),
                      inactive(object("Arrows")), object("Scene", {cutscene})});
}

// The end of the timetable moves with the number of children n: child k appears at 14 + k, the
// fade starts at 14 + n and the teacher takes over at 16 + n. With n = 3 the children come at 14,
// 15 and 16, the fade at 17 and the handover at 19; with n = 0 the fade comes at 14 and the
// handover at 16.
TEST(ZooStartCutscene, FollowsTheArrivalTimetableWithAndWithoutChildren) {
  for (int n : {3, 0}) {
    SCOPED_TRACE(n);
    MissionWorld w(bus_scene(n));
    w.step();
    // The times given to run_to count from this mark, one step into the scene.
    w.mark();
    auto* look = w.obj("Level/Cam")->get_component<LookAt>();
    // Most events are checked in pairs, 0.1 s before and 0.1 s after they are due, so the exact
    // frame on which they fall does not matter.
    w.run_to(11.9);
    EXPECT_TRUE(look->enabled());
    w.run_to(12.1);
    EXPECT_FALSE(look->enabled());
    w.run_to(13.05);
    const Node& cam = w.obj("Level/Cam")->node();
    EXPECT_NEAR(glm::distance(cam.local_position(), Vec3(120, 7, -978)), 0, 0.01);
    EXPECT_NEAR(cam.local_euler().x, 20, 0.01);
    // A yaw of -128 degrees reads back as 232, hence the 360 - 128; the door's -82 below is
    // written the same way.
    EXPECT_NEAR(cam.local_euler().y, 360 - 128, 0.01);
    w.run_to(13.9);
    EXPECT_FALSE(w.active("Canvas/Fader/Fade"));
    // With n = 0 there is no Child0 in the scene to ask about.
    if (n > 0) {
      EXPECT_FALSE(w.active("Level/Drop/Child0"));
    }
    w.run_to(14.05);
    EXPECT_NEAR(w.obj("Level/Bus/Door")->node().local_euler().y, 360 - 82, 0.01);
    if (n > 0) {
      EXPECT_TRUE(w.active("Level/Drop/Child0"));
    }
    // Child0 has been checked above, so this begins at 1. For n = 3 it looks at 14.9 and 15.1 for
    // Child1, then at 15.9 and 16.1 for Child2; k must rise, as the world only runs forward.
    for (int k = 1; k < n; ++k) {
      const std::string child = "Level/Drop/Child" + std::to_string(k);
      w.run_to(14 + k - 0.1);
      EXPECT_FALSE(w.active(child)) << k;
      w.run_to(14 + k + 0.1);
      EXPECT_TRUE(w.active(child)) << k;
    }
    // For n = 0 this time would be 13.9, where the fade has already been checked.
    if (n > 0) {
      w.run_to(14 + n - 0.1);
      EXPECT_FALSE(w.active("Canvas/Fader/Fade"));
    }
    w.run_to(14 + n + 0.1);
    EXPECT_TRUE(w.active("Canvas/Fader/Fade"));
    // The teacher, the arrows and the countdown all wait for the same moment, 2 s after the fade
    // starts; the camera and the children's parent go inactive with it.
    w.run_to(16 + n - 0.1);
    EXPECT_FALSE(w.active("Level/TeacherPack"));
    EXPECT_FALSE(w.timer().startTimer);
    w.run_to(16 + n + 0.1);
    EXPECT_TRUE(w.active("Level/TeacherPack"));
    EXPECT_TRUE(w.active("Level/Arrows"));
    EXPECT_FALSE(w.active("Level/Cam"));
    EXPECT_FALSE(w.active("Level/Drop"));
    EXPECT_TRUE(w.timer().startTimer);
    w.run_to(16 + n + 1.2);
    EXPECT_FLOAT_EQ(w.local_y("Canvas/TeacherControls"), GameManager::CONTROLS_SHOWN_Y);
    w.run_to(16 + n + 4);
    const std::string typed = w.text("Canvas/Instruction/Line");
    EXPECT_FALSE(typed.empty());
    // A match at position 0 means that the text typed so far is a beginning of the whole line, so
    // the test does not depend on the typing speed. An empty text would pass too, which is why it
    // is ruled out first.
    EXPECT_EQ(std::string("Walk toward deer's cage.").rfind(typed, 0), 0u) << typed;
  }
}

// This start has no cutscene before it: the countdown already runs after the first step, while the
// controls and the text are given 3 s.
TEST(ZooVisitStart, ShowsTheControlsTypesTheGoalAndStartsTheCountdown) {
  MissionWorld w(json::array({object(
      "Start",
      {{{"type", "ZooVisitStart"}, {"startMessage", "Walk to the lion."}, {"waitTime", 4}}})}));
  w.step();
  EXPECT_TRUE(w.timer().startTimer);
  w.mark();
  w.run_to(3);
  EXPECT_FLOAT_EQ(w.local_y("Canvas/TeacherControls"), GameManager::CONTROLS_SHOWN_Y);
  EXPECT_EQ(std::string("Walk to the lion.").rfind(w.text("Canvas/Instruction/Line"), 0), 0u);
  // Needed beside the prefix check above, which an empty line would also pass.
  EXPECT_FALSE(w.text("Canvas/Instruction/Line").empty());
}

// The paths inside assume that the object is placed directly under "Level", with the panel as its
// own child. The messages and delays are passed on unchecked, so a test can also build a scene
// that must be refused.
json explanation(json messages, json delays) {
  return object("Explain",
                {{{"type", "EducationCutscene"},
                  {"TeacherCanva", "Level/Explain/Panel"},
                  {"teacherText", "Level/Explain/Panel/Line"},
                  {"Messages", messages},
                  {"messaedelay", delays}}},
                {speech_panel("Panel")});
}

// Each message is preceded by a second of hidden panel, and one more second follows the last
// before the wipe. With delays 2 and 3 the first shows from 1 to 3, the second from 4 to 7, the
// wipe starts at 8 and the mission is complete at 10.
TEST(EducationCutscene, ShowsEachMessageForItsDelayThenWipesAndCompletes) {
  struct Case {
    const char* what;
    json messages, delays;
    std::vector<std::pair<double, std::string>> shown;  // (time, panel text; "" for hidden)
    // Seconds from the mark to the start of the radial fader; completion is expected 2 s after it.
    double wipe;
  };
  // With no messages only the leading second is left, so the wipe comes at 1. Delays beyond the
  // last message add nothing: with 2, 9, 9 and one message the wipe comes at 1 + 2 + 1 = 4.
  const Case cases[] = {
      {"two messages",
       {"Deer eat grass.", "Deer can swim."},
       {2, 3},
       {{0.9, ""},
        {1.1, "Deer eat grass."},
        {2.9, "Deer eat grass."},
        {3.1, ""},
        {3.9, ""},
        {4.1, "Deer can swim."},
        {6.9, "Deer can swim."},
        {7.1, ""}},
       8},
      {"no messages", json::array(), json::array(), {{0.5, ""}}, 1},
      {"more delays than messages",
       {"Deer shed antlers."},
       {2, 9, 9},
       {{1.1, "Deer shed antlers."}, {2.9, "Deer shed antlers."}, {3.1, ""}, {3.8, ""}},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionWorld w(json::array({explanation(c.messages, c.delays)}));
    w.step();
    w.mark();
    // The times in a case must rise, since each run_to continues from the one before.
    for (const auto& [t, text] : c.shown) {
      w.run_to(t);
      // An empty expected text stands for both a hidden panel and a cleared line, so old text left
      // in a hidden panel fails the case.
      EXPECT_EQ(w.active("Level/Explain/Panel"), !text.empty()) << t;
      EXPECT_EQ(w.text("Level/Explain/Panel/Line"), text) << t;
    }
    w.run_to(c.wipe - 0.1);
    EXPECT_FALSE(w.active("Canvas/Fader/Radial"));
    w.run_to(c.wipe + 0.1);
    EXPECT_TRUE(w.active("Canvas/Fader/Radial"));
    w.run_to(c.wipe + 1.9);
    EXPECT_FALSE(w.gm().isCompleted);
    w.run_to(c.wipe + 2.1);
    EXPECT_TRUE(w.gm().isCompleted);
  }
}

// Spare delays are accepted in the test above, but a message without a delay stops the load, and
// the error gives both counts.
TEST(EducationCutscene, FewerDelaysThanMessagesRefuseTheScene) {
  TestWorld w;
  // The scene is wrapped in a "Level" object by hand here, so that the explanation's
  // "Level/Explain/..." paths have their root.
  const std::string error = w.load_error(
      json{{"objects", {object("Level", json::array(), {explanation({"One", "Two"}, {3})})}}}
          .dump());
  EXPECT_NE(error.find("messaedelay has 1 entries for 2 Messages"), std::string::npos) << error;
}

// A teacher (tagged "Player", with a box to meet triggers), a cage point in
// front of it and the explanation set.
json cage_scene() {
  json teacher = object("Teacher", {{{"type", "BoxCollider"}, {"size", {0.6, 1.8, 0.6}}}});
  teacher["tag"] = "Player";
  json cage = trigger(
      "CagePoint",
      {{"type", "CagePoint"}, {"TeacherPack", "Level/TeacherPack"}, {"Cutscene", "Level/Cutscene"}},
      {0, 0, 10});
  // The teacher is a child of TeacherPack, so she goes inactive together with the pack when the
  // cutscene takes over.
  return json::array({object("TeacherPack", json::array(), {placed(teacher, {0, 1, 0})}), cage,
                      inactive(object("Cutscene"))});
}

TEST(CagePoint, TheFirstArrivalEndsTheWalkAndASecondDoesNothing) {
  MissionWorld w(cage_scene());
  // Puts the game in the state of a walk under way, with controls shown and countdown running, so
  // that the arrival has something to end.
  w.obj("Managers")->get_component<GameManager>()->ShowTeacherControls();
  w.timer().StartTimer();
  w.step(90);
  Object* teacher = w.obj("Level/TeacherPack/Teacher");
  // Moves her straight onto the cage point at z = 10; the two steps after it let the overlap be
  // noticed before the mark is set.
  teacher->node().set_position({0, 1, 10});
  w.step(2);
  w.mark();
  EXPECT_FALSE(w.timer().startTimer);
  EXPECT_TRUE(w.active("Canvas/Fader/Fade"));
  EXPECT_FALSE(w.active("Level/CagePoint/Marker"));
  // The arrival switches off the collider and the marker, but the point's own mesh renderer stays
  // on.
  EXPECT_FALSE(w.obj("Level/CagePoint")->get_component<BoxCollider>()->enabled());
  EXPECT_TRUE(w.obj("Level/CagePoint")->get_component<MeshRenderer>()->enabled());
  w.run_to(1.2);
  EXPECT_FLOAT_EQ(w.local_y("Canvas/TeacherControls"), GameManager::CONTROLS_HIDDEN_Y);
  // The cutscene replaces the teacher's pack 2 s after the arrival, by which time the controls
  // have gone.
  w.run_to(1.9);
  EXPECT_FALSE(w.active("Level/Cutscene"));
  w.run_to(2.1);
  EXPECT_TRUE(w.active("Level/Cutscene"));
  EXPECT_FALSE(w.active("Level/TeacherPack"));

  // Back with the group, out of the trigger and in again: it stays quiet.
  w.obj("Level/Cutscene")->set_active(false);
  // The first arrival's swap is undone by hand, so a second one would show up as the cutscene
  // active and the pack inactive again.
  w.obj("Level/TeacherPack")->set_active(true);
  teacher->node().set_position({0, 1, 0});
  w.step(10);
  teacher->node().set_position({0, 1, 10});
  w.mark();
  // 3 s is longer than the 2 s the first arrival took, so a repeated handover would have happened
  // by now.
  w.run_to(3);
  EXPECT_FALSE(w.active("Level/Cutscene"));
  EXPECT_TRUE(w.active("Level/TeacherPack"));
}

// A yard with a navigation mesh, the teacher and children who follow her.
json school_yard(int children) {
  json floor = {{"name", "Floor"},
                {"position", {0, -0.1, 0}},
                {"scale", {40, 0.2, 40}},
                {"components", {{{"type", "BoxCollider"}}}}};
  // With a unit box, a floor 0.2 thick centred at y = -0.1 has its top at y = 0, the height at
  // which the teacher and the children are placed.
  json objs =
      json::array({object("Ground", json::array(), {floor}),
                   object("Nav", {{{"type", "NavMeshSurface"}, {"sources", {"/Level/Ground"}}}}),
                   placed(object("Teacher"), {0, 0, -10})});
  for (int i = 0; i < children; ++i) {
    const std::string name = "Child" + std::to_string(i);
    // The agent and the animator sit on the same object as the ChildrenAI, so both references name
    // the child itself.
    json ai = {{"type", "ChildrenAI"},
               {"myAgent", "Level/" + name},
               {"Teacher", "Level/Teacher"},
               {"anim", "Level/" + name}};
    // The children stand in a row 1.5 m apart, at x = -3, -1.5, 0 and so on, 4 m behind the
    // teacher. That is beyond the stopping distance of 2.5, so even the one straight behind her
    // has to walk.
    objs.push_back(placed(
        object(
            name,
            {{{"type", "NavMeshAgent"}, {"stoppingDistance", 2.5}, {"speed", 3}, {"radius", 0.35}},
             bool_animator({"walk", "idle"}),
             ai}),
        {-3.0f + 1.5f * float(i), 0, -14}));
  }
  return objs;
}

TEST(ChildrenAI, FollowTheTeacherWalkingAndIdleFacingHerWithinTheStoppingDistance) {
  MissionWorld w(school_yard(4));
  w.step();
  Object* teacher = w.obj("Level/Teacher");
  // The teacher walks 16 m north at 4 m/s, faster than they do; they walk after her.
  for (int frame = 0; frame < 4 * 60; ++frame) {
    teacher->node().set_position({0, 0, -10 + 4.0f * float(frame) / 60.0f});
    w.step();
    // After 3 s she has gone 12 m and a child at most 9 m, so the gap is at least 4 + 12 - 9 = 7 m
    // and each child must still be walking.
    if (frame == 3 * 60) {
      for (int i = 0; i < 4; ++i) {
        Animator& a = w.animator("Level/Child" + std::to_string(i));
        EXPECT_TRUE(a.get_bool("walk")) << i;
        EXPECT_FALSE(a.get_bool("idle")) << i;
      }
    }
  }
  // Adds 8 s to the time already run. The children are some 8 m behind and stop 2.5 m short, which
  // takes about 2 s at 3 m/s.
  w.run_to(w.since_mark() + 8);  // she stands; they catch up
  const Vec3 t = teacher->node().position();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Object* child = w.obj("Level/Child" + std::to_string(i));
    auto* agent = child->get_component<NavMeshAgent>();
    Animator& a = w.animator("Level/Child" + std::to_string(i));
    EXPECT_LE(agent->remaining_distance(), agent->stoppingDistance);
    EXPECT_LT(glm::distance(child->node().position(), t), 4.5f);
    EXPECT_FALSE(a.get_bool("walk"));
    EXPECT_TRUE(a.get_bool("idle"));
    Vec3 to = t - child->node().position();
    // A dot product above 0.99 means facing her to within about 8 degrees.
    EXPECT_GT(glm::dot(child->node().forward(), glm::normalize(to)), 0.99f);
  }
}

TEST(ChildrenAI, IdleChildrenSetOffAgainWhenTheTeacherWalksAwayAndFaceHerWhereSheStops) {
  MissionWorld w(school_yard(3));
  Object* teacher = w.obj("Level/Teacher");
  w.run_to(8);  // gathered round her where she stands, idle
  // While the children walk only the two flags are checked, and they must be opposites; distance
  // and facing are asked for once they stand.
  auto check = [&](bool walking) {
    const Vec3 t = teacher->node().position();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      Object* child = w.obj("Level/Child" + std::to_string(i));
      Animator& a = w.animator("Level/Child" + std::to_string(i));
      EXPECT_EQ(a.get_bool("walk"), walking);
      EXPECT_EQ(a.get_bool("idle"), !walking);
      if (walking) continue;
      const Vec3 to = t - child->node().position();
      // Height is left out, so only the distance along the ground counts.
      EXPECT_LT(glm::length(Vec2(to.x, to.z)), 4.5f);
      EXPECT_GT(glm::dot(child->node().forward(), glm::normalize(to)), 0.99f);
    }
  };
  check(false);
  // She steps 12 m to the east and stands there.
  teacher->node().set_position(teacher->node().position() + Vec3(12, 0, 0));
  w.mark();
  // A child within 4.5 m of her is at least 7.5 m away after the jump and covers at most 1.5 m in
  // half a second, so all of them must still be walking.
  w.run_to(0.5);
  check(true);
  // The farthest has about 16.5 - 2.5 = 14 m to go, under 5 s at 3 m/s.
  w.run_to(8);
  check(false);
}

TEST(ChildrenAI, WithoutTeacherOrWhenNotAllowedToMoveTheChildStands) {
  MissionWorld w(school_yard(2));
  w.obj("Level/Child0")->get_component<ChildrenAI>()->Teacher = nullptr;
  w.obj("Level/Child1")->get_component<ChildrenAI>()->canMove = false;
  // Set beforehand so that the test can tell "left alone" from "set to idle": a ChildrenAI that
  // still wrote to the animator would clear it.
  w.animator("Level/Child1").set_bool("walk", true);
  const Vec3 start0 = w.obj("Level/Child0")->node().position();
  const Vec3 start1 = w.obj("Level/Child1")->node().position();
  w.run_to(5);
  // Without a teacher the agent is given no destination at all, not merely one it has already
  // reached.
  EXPECT_FALSE(w.obj("Level/Child0")->get_component<NavMeshAgent>()->has_destination());
  // Placed on the mesh, they may stand a little higher; they do not walk.
  auto flat = [](Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); };
  EXPECT_LT(flat(w.obj("Level/Child0")->node().position(), start0), 0.05f);
  EXPECT_LT(flat(w.obj("Level/Child1")->node().position(), start1), 0.05f);
  EXPECT_TRUE(w.animator("Level/Child1").get_bool("walk")) << "keeps whatever it had";
  EXPECT_FALSE(w.animator("Level/Child1").get_bool("idle"));
}

}  // namespace
}  // namespace wh::test
