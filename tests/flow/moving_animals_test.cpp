// The animals of the story levels in the game's gameplay scene: every animal
// that goes round its path from the start (the hunted ones that walk, the
// lioness, the village goats, the zebras of a herd) plays its walk, not its
// idle standing, while it moves; the lioness stands still when the lion falls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/preferences.hpp"
#include "missions/animal_ai.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

void animals_under(Object* o, std::vector<Object*>& out) {
  if (o->tag() == "Animal") out.push_back(o);
  for (Object* c : o->children()) animals_under(c, out);
}

TEST(MovingAnimals, EveryAnimalThatGoesRoundItsPathWalks) {
  const struct {
    int level;
    size_t moving;  // the hunted animal and those around it
  } levels[] = {{4, 4}, {5, 2}, {8, 4}, {10, 6}};
  TestWorld w;
  for (const auto& l : levels) {
    SCOPED_TRACE(l.level);
    DontDestroyOnLoad::created = false;
    Preferences::Instance().set_Mode(0);
    Preferences::Instance().set_Level(l.level);
    std::string error;
    ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
    w.run_for(2);  // past the first cross-fade
    Object* root = nullptr;
    for (Object* r : w->roots())
      if (r->name() == "Levels") root = r->find_child("Level" + std::to_string(l.level));
    ASSERT_NE(root, nullptr);
    std::vector<Object*> animals;
    animals_under(root, animals);
    size_t moving = 0;
    for (Object* a : animals) {
      const auto* mover = a->get_component<WaypointMover>();
      if (!a->active_in_hierarchy() || !mover || !mover->enabled() || !(mover->speed > 0)) continue;
      ++moving;
      const Animator* anim = a->get_component<Animator>();
      ASSERT_NE(anim, nullptr) << a->path();
      EXPECT_TRUE(anim->current_state_info().is_name("Walk")) << a->path() << " moves standing";
    }
    EXPECT_EQ(moving, l.moving);
    if (l.level != 5) continue;
    // When the lion falls his lioness stops, and stands.
    Object* lion = root->find_child("Lion");
    Object* lioness = root->find_child("Lioness");
    ASSERT_TRUE(lion && lioness);
    lion->get_component<AnimalAI>()->Die();
    w.run_for(1);
    EXPECT_EQ(lioness->get_component<WaypointMover>()->speed, 0);
    EXPECT_TRUE(lioness->get_component<Animator>()->current_state_info().is_name("Idle"));
  }
}

}  // namespace
}  // namespace wh::test
