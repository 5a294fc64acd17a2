// The tours of the gameplay scene: the zoo's navigation mesh builds, the
// group follows the teacher up the footpath to the elephants, and the cage
// point there hands over to the teacher's explanation.
#include <gtest/gtest.h>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "missions/children_ai.hpp"
#include "platform/anim/animator.hpp"
#include "platform/input/input.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_surface.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

TEST(Tours, TheGroupFollowsTheTeacherToTheElephantsAndTheExplanationCompletesTheTour) {
  TestWorld w;
  DontDestroyOnLoad::created = false;
  Preferences::Instance().set_Mode(1);
  Preferences::Instance().set_CurTourLevel(2);
  std::string error;
  ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
  w.step(2);
  Object* tour = w->find("/Tours/Tour2");
  ASSERT_TRUE(tour && tour->active_in_hierarchy());
  auto* surface = tour->find_child("NavMesh")->get_component<NavMeshSurface>();
  EXPECT_TRUE(surface->built()) << surface->error();
  EXPECT_TRUE(surface->loaded_baked())
      << "content/nav/zoo.navmesh is stale: run build/release/src/app/navbake/navbake";
  Object* teacher = tour->find_child("TeacherPack/Teacher/Character");
  std::vector<ChildrenAI*> kids;
  tour->find_child("TeacherPack")->get_components_in_children(kids);
  ASSERT_GE(kids.size(), 6u);
  ASSERT_LE(kids.size(), 8u);
  EXPECT_TRUE(Timer::Instance->startTimer);

  // Straight up the main footpath: the stick held forward.
  w->system<Input>().script().set_axis("teachVert", 1);
  float farthest = 0;
  int walking = 0;
  for (int frame = 0; frame < 60 * 60 && tour->find_child("TeacherPack")->active_in_hierarchy();
       ++frame) {
    w.step();
    if (frame % 30 || frame < 120) continue;
    for (ChildrenAI* k : kids) {
      const Vec3 d = k->node().position() - teacher->node().position();
      farthest = std::max(farthest, glm::length(Vec2(d.x, d.z)));
      walking += k->anim->get_bool("walk");
    }
  }
  w->system<Input>().script().set_axis("teachVert", 0);
  EXPECT_FALSE(tour->find_child("TeacherPack")->active_in_hierarchy()) << "the cage point fired";
  EXPECT_TRUE(tour->find_child("Cutscene")->active_in_hierarchy());
  EXPECT_LT(farthest, 10.0f) << "the children kept up";
  EXPECT_GT(walking, 0);
  EXPECT_FALSE(Timer::Instance->startTimer);
  w.run_for(40);
  EXPECT_TRUE(GameManager::Instance->isCompleted);
  EXPECT_FALSE(GameManager::Instance->isOver);

  // Meanwhile the live zoo's zones have set every enclosure's animals going:
  // walking their loop, eating, resting.
  Object* zoo = w->find("/ZooLive");
  ASSERT_TRUE(zoo && zoo->active_in_hierarchy());
  for (const char* enclosure : {"Deer", "Lion", "Elephant", "Giraffe", "Zebra"}) {
    SCOPED_TRACE(enclosure);
    Object* e = zoo->find_child(enclosure);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->find_child("Walker")->get_component<Animator>()->get_bool("walk"));
    EXPECT_TRUE(e->find_child("Grazer")->get_component<Animator>()->get_bool("eat"));
    EXPECT_TRUE(e->find_child("Rester")->get_component<Animator>()->get_bool("Idle"));
    EXPECT_TRUE(e->find_child("Runner")->get_component<Animator>()->get_bool("Idle"))
        << "ran through its run zone and came to rest";
  }
}

}  // namespace
}  // namespace wh::test
