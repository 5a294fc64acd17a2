// The navigation service on a small yard: a floor of 30 x 20 m split by a
// wall with a way round each end, and a closed pen that cannot be entered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_surface.hpp"
#include "platform/nav/navigation.hpp"
#include "support/scene_json.hpp"
#include "support/test_world.hpp"

namespace wh {
namespace {

using test::json;

json box(const std::string& name, Vec3 pos, Vec3 size) {
  return {{"name", name},
          {"position", {pos.x, pos.y, pos.z}},
          {"scale", {size.x, size.y, size.z}},
          {"components", {{{"type", "BoxCollider"}}}}};
}

// The wall runs along x = 0 for |z| < 7; the pen is closed round x 10..14, z -2..2.
json yard() {
  return {{"name", "Yard"},
          {"children",
           {box("Floor", {0, -0.1f, 0}, {30, 0.2f, 20}), box("Wall", {0, 1, 0}, {0.4f, 2, 14}),
            box("PenW", {10, 1, 0}, {0.3f, 2, 4.3f}), box("PenE", {14, 1, 0}, {0.3f, 2, 4.3f}),
            box("PenS", {12, 1, -2}, {4.3f, 2, 0.3f}), box("PenN", {12, 1, 2}, {4.3f, 2, 0.3f})}}};
}

json surface(json sources = json::array({"/Yard"})) {
  return test::object("Nav", {{{"type", "NavMeshSurface"}, {"sources", sources}}});
}

json agent(const std::string& name, Vec3 pos, json fields = json::object()) {
  json c = {{"type", "NavMeshAgent"}};
  c.update(fields);
  return test::placed(test::object(name, json::array({c})), pos);
}

std::string scene(const std::vector<json>& objects) {
  return json{{"objects", objects}}.dump();
}

// Inside the wall, grown by the agent's radius (less a little for Detour's rounding).
bool in_wall(Vec3 p, float r) {
  return std::abs(p.x) < 0.2f + r - 0.1f && std::abs(p.z) < 7.0f + r - 0.1f;
}

TEST(Navigation, PathAndAgentGoRoundTheWall) {
  test::TestWorld w;
  w.load(scene({yard(), surface(), agent("Walker", {-5, 0, 0}, {{"speed", 4}})}));
  auto* nav = w->find_system<Navigation>();
  ASSERT_TRUE(nav && nav->mesh());
  EXPECT_GT(nav->mesh()->polygon_count(), 0);

  const auto path = nav->mesh()->find_path({-5, 0, 0}, {5, 0, 0});
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->complete);
  // Straight through would be 10 m; round an end of the wall it is about 17.
  EXPECT_GT(path->length, 16.0f);
  EXPECT_LT(path->length, 19.0f);

  auto* a = w.get("Walker")->get_component<NavMeshAgent>();
  a->set_destination({5, 0, 0});
  EXPECT_TRUE(a->path_pending());
  w.step(2);
  EXPECT_FALSE(a->path_pending());
  EXPECT_GT(a->remaining_distance(), 16.0f);
  bool crossed = false;
  float longest = 0;  // the longest stride of a frame
  int walking = 0, facing = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    const Vec3 was = a->node().position();
    w.step();
    crossed = crossed || in_wall(a->node().position(), a->radius);
    longest = std::max(longest, glm::distance(was, a->node().position()));
    const Vec3 v = a->velocity();
    if (glm::length(v) > 2) {
      ++walking;
      facing += glm::dot(a->node().forward(), glm::normalize(v)) > 0.95f;
    }
  }
  EXPECT_FALSE(crossed);
  // It turns to face where it walks (at 360 degrees a second, round the
  // wall's end in a few frames).
  EXPECT_GT(walking, 60);
  EXPECT_GT(facing, walking * 9 / 10);
  // Between crowd updates it glides on at its speed: no jumps (a frame holds
  // at most two fixed steps of 0.02 s).
  EXPECT_LT(longest, 4.0f * 0.04f * 1.1f);
  EXPECT_LT(glm::distance(a->node().position(), Vec3(5, 0, 0)), 0.3f);
  EXPECT_LT(a->remaining_distance(), 0.3f);
  EXPECT_FALSE(a->path_partial());
}

TEST(Navigation, DestinationsOffTheMeshGoToTheNearestReachablePoint) {
  struct Case {
    const char* what;
    Vec3 destination;
    Vec3 expected;  // the reachable point nearest to it, on the floor
    float tolerance;
  };
  const Case cases[] = {
      // From the south, the nearest outside point is in front of the pen's south wall.
      {"inside the closed pen", {12, 0, 0}, {12, 0, -2.6f}, 1.0f},
      {"beyond the edge of the floor", {40, 0, 5}, {14.7f, 0, 5}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld w;
    w.load(scene({yard(), surface(), agent("Walker", {12, 0, -6}, {{"speed", 5}})}));
    auto* a = w.get("Walker")->get_component<NavMeshAgent>();
    a->set_destination(c.destination);
    w.run_for(10);
    const Vec3 p = a->node().position();
    EXPECT_TRUE(a->path_partial());
    // Detour's steering keeps a radius or two from the mesh's edge.
    EXPECT_LT(a->remaining_distance(), 0.8f);
    EXPECT_LT(glm::length(Vec2(p.x - c.expected.x, p.z - c.expected.z)), c.tolerance)
        << p.x << " " << p.z;
    EXPECT_FALSE(p.x > 10.1f && p.x < 13.9f && p.z > -1.9f && p.z < 1.9f);
  }
}

void crowd_apart_and_stopped(int interval) {
  test::TestWorld w;
  std::vector<json> objs{yard(), surface()};
  for (int i = 0; i < 8; ++i)
    objs.push_back(agent("Child" + std::to_string(i),
                         {-12.0f + float(i % 4), 0, -8.0f + float(i / 4)},
                         {{"radius", 0.4}, {"stoppingDistance", 2.5}, {"speed", 3}}));
  w.load(scene(objs));
  w->find_system<Navigation>()->set_update_interval(interval);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 8; ++i)
    agents.push_back(w.get("Child" + std::to_string(i))->get_component<NavMeshAgent>());
  const Vec3 goal{-8, 0, 6};
  float closest = 1e9f;
  for (int frame = 0; frame < 60 * 15; ++frame) {
    for (NavMeshAgent* a : agents) a->set_destination(goal);
    w.step();
    for (size_t i = 0; i < agents.size(); ++i)
      for (size_t j = i + 1; j < agents.size(); ++j)
        closest = std::min(
            closest, glm::distance(agents[i]->node().position(), agents[j]->node().position()));
  }
  // Two radii of 0.4 make 0.8: Detour's crowd lets them touch, not pass through.
  EXPECT_GT(closest, 0.6f);
  int stopped = 0;
  for (NavMeshAgent* a : agents) {
    const float d = glm::distance(a->node().position(), goal);
    EXPECT_LT(d, 5.0f);
    if (a->remaining_distance() <= a->stoppingDistance) {
      ++stopped;
      EXPECT_GT(d, 1.5f);  // stopped short, not on the goal itself
    }
  }
  EXPECT_GE(stopped, 4);
}

TEST(Navigation, CrowdKeepsAgentsApartAndStopsAtTheStoppingDistance) {
  // The crowd worked out every fixed step, and as usual a few times a second.
  for (const int interval : {1, Navigation::UPDATE_INTERVAL}) {
    SCOPED_TRACE(interval);
    crowd_apart_and_stopped(interval);
  }
}

TEST(Navigation, ACrowdGrowsPastItsFirstSizeWhileUnderWayAndEveryAgentWalksOn) {
  // A full crowd walking, then four more come along.
  const int count = Navigation::MIN_CAPACITY + 4;
  test::TestWorld w;
  std::vector<json> objs{yard(), surface()};
  for (int i = 0; i < count; ++i) {
    json a = agent("A" + std::to_string(i),
                   {-13.0f + 1.0f * float(i % 8), 0, -9.0f + 1.0f * float(i / 8)});
    if (i >= Navigation::MIN_CAPACITY) a["active"] = false;
    objs.push_back(a);
  }
  w.load(scene(objs));
  std::vector<NavMeshAgent*> agents(count);
  for (Object* r : w->roots())
    if (r->name()[0] == 'A')
      agents[std::stoul(r->name().substr(1))] = r->get_component<NavMeshAgent>();
  const Vec3 goal{-8, 0, 6};
  auto run = [&](float seconds) {
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      for (NavMeshAgent* a : agents)
        if (a->object().active_in_hierarchy()) a->set_destination(goal);
      w.step();
    }
  };
  run(1);
  const Vec3 under_way = agents[0]->node().position();
  for (int i = Navigation::MIN_CAPACITY; i < count; ++i)
    agents[size_t(i)]->object().set_active(true);
  run(10);
  EXPECT_GT(glm::distance(agents[0]->node().position(), under_way), 3.0f);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(agents[i]->on_mesh());
    EXPECT_LT(glm::distance(agents[i]->node().position(), goal), 4.0f);
  }
}

// Children round a teacher: each sets its destination to her every frame.
TEST(Navigation, AgentsRestWithinTheirStoppingDistanceAndWakeWhenTheDestinationMovesAway) {
  test::TestWorld w;
  std::vector<json> objs{yard(), surface()};
  for (int i = 0; i < 4; ++i)
    objs.push_back(agent("Child" + std::to_string(i), {-12.0f + 1.2f * float(i), 0, -8},
                         {{"stoppingDistance", 2.0f + 0.5f * float(i)}, {"speed", 3}}));
  w.load(scene(objs));
  auto* nav = w->find_system<Navigation>();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 4; ++i)
    agents.push_back(w.get("Child" + std::to_string(i))->get_component<NavMeshAgent>());
  Vec3 goal{-8, 0, -2};
  float closest = 1e9f;
  auto run = [&](float seconds) {
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      for (NavMeshAgent* a : agents) a->set_destination(goal);
      w.step();
      for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j)
          closest = std::min(
              closest, glm::distance(agents[i]->node().position(), agents[j]->node().position()));
    }
  };
  auto all_within = [&] {
    for (NavMeshAgent* a : agents) {
      EXPECT_LE(a->remaining_distance(), a->stoppingDistance);
      EXPECT_LT(glm::distance(a->node().position(), goal), a->stoppingDistance + 1.0f);
    }
  };
  // Walking, the crowd is worked out ten times a second.
  long long updates = nav->crowd_updates();
  run(2);
  EXPECT_NEAR(double(nav->crowd_updates() - updates), 20.0, 1.0);
  run(6);
  all_within();

  // All at rest: the crowd is left alone and nobody stirs, even when she
  // shifts her weight by a few centimetres.
  std::vector<Vec3> rest;
  for (NavMeshAgent* a : agents) rest.push_back(a->node().position());
  updates = nav->crowd_updates();
  run(1);
  goal.x += 0.03f;
  run(2);
  EXPECT_EQ(nav->crowd_updates(), updates);
  for (size_t i = 0; i < agents.size(); ++i) EXPECT_EQ(agents[i]->node().position(), rest[i]);

  // She walks off round the wall: they all set off after her and gather again.
  goal = {6, 0, 4};
  run(0.5f);
  EXPECT_GT(nav->crowd_updates(), updates);
  for (NavMeshAgent* a : agents) EXPECT_GT(a->remaining_distance(), a->stoppingDistance);
  run(12);
  all_within();
  EXPECT_GT(closest, 0.45f) << "two radii of 0.3 apart, give or take a touch";

  // A resting agent told to come nearer does.
  NavMeshAgent* far = agents.back();
  ASSERT_GT(far->remaining_distance(), 1.0f);
  far->stoppingDistance = 1.0f;
  run(4);
  EXPECT_LE(far->remaining_distance(), 1.0f);
}

TEST(Navigation, MeshesThatCannotBeBuiltAreLoggedAndLeaveAgentsStanding) {
  struct Case {
    const char* what;
    json yard;
    const char* reason;
  };
  const Case cases[] = {
      {"sources without boxes",
       json{{"name", "Yard"}, {"children", json::array({test::object("Empty")})}}, "no geometry"},
      {"only walls",
       json{{"name", "Yard"}, {"children", json::array({box("Wall", {0, 1, 0}, {4, 2, 4})})}},
       "nothing in the geometry is walkable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld w;
    w.load(scene({c.yard, surface(), agent("Walker", {0, 0, 0})}));
    auto* s = w.get("Nav")->get_component<NavMeshSurface>();
    EXPECT_FALSE(s->built());
    EXPECT_NE(s->error().find(c.reason), std::string::npos) << s->error();
    auto* a = w.get("Walker")->get_component<NavMeshAgent>();
    a->set_destination({5, 0, 5});
    w.step(30);
    EXPECT_TRUE(a->path_pending());
    EXPECT_FALSE(a->on_mesh());
    EXPECT_EQ(a->node().position(), Vec3(0, 0, 0));
  }
}

TEST(Navigation, BadSurfaceAndAgentSettingsRefuseTheScene) {
  test::TestWorld w;
  EXPECT_NE(w.load_error(scene({yard(), surface(json::array())})).find("sources is empty"),
            std::string::npos);
  json inverted = surface();
  inverted["components"][0]["boundsMin"] = {0, 0, 0};
  inverted["components"][0]["boundsMax"] = {10, -1, 10};
  EXPECT_NE(w.load_error(scene({yard(), inverted})).find("boundsMin"), std::string::npos);
  EXPECT_NE(w.load_error(scene({yard(), agent("A", {0, 0, 0}, {{"radius", 0}})})).find("radius"),
            std::string::npos);
}

// A content folder of its own, for the baked files.
class TempContent {
 public:
  TempContent() {
    char tmpl[] = "/tmp/wh-nav-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempContent() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(Navigation, BakedMeshIsLoadedWhenItMatchesAndRebuiltWhenStaleOrDamaged) {
  TempContent content;
  json baked = surface();
  baked["components"][0]["bakedMesh"] = "nav/yard.navmesh";
  const std::string yard_scene = scene({yard(), baked});
  int polygons = 0;
  {
    test::TestWorld w(1, content.path());
    w.load(yard_scene);
    auto* s = w.get("Nav")->get_component<NavMeshSurface>();
    EXPECT_FALSE(s->loaded_baked()) << "nothing baked yet";
    EXPECT_TRUE(s->built());
    EXPECT_EQ(s->bake(), "");
    polygons = w->find_system<Navigation>()->mesh()->polygon_count();
  }
  const auto file = content.path() / "nav/yard.navmesh";
  ASSERT_TRUE(std::filesystem::exists(file));

  struct Case {
    const char* what;
    std::function<void()> change;  // to the file
    std::string scene;
    bool loaded;
  };
  json moved = yard();
  moved["children"][1]["position"] = {1, 1, 0};  // the wall moved since baking
  const Case cases[] = {
      {"as baked", [] {}, yard_scene, true},
      {"other scenery", [] {}, scene({moved, baked}), false},
      {"a damaged byte",
       [&] {
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(200);
         f.put('\x5a');
       },
       yard_scene, false},
      {"cut short", [&] { std::filesystem::resize_file(file, 40); }, yard_scene, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    test::TestWorld w(1, content.path());
    w.load(c.scene);
    auto* s = w.get("Nav")->get_component<NavMeshSurface>();
    EXPECT_EQ(s->loaded_baked(), c.loaded);
    EXPECT_TRUE(s->built());
    const NavMesh* mesh = w->find_system<Navigation>()->mesh();
    ASSERT_TRUE(mesh);
    if (c.loaded) {
      EXPECT_EQ(mesh->polygon_count(), polygons);
    }
    // Loaded or built, it is a mesh to walk on.
    const auto path = mesh->find_path({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(path);
    EXPECT_GT(path->length, 15.0f);
  }
}

TEST(Navigation, AgentMovedByHandWalksOnFromItsNewPlace) {
  test::TestWorld w;
  w.load(scene({yard(), surface(), agent("Walker", {-5, 0, -9})}));
  auto* a = w.get("Walker")->get_component<NavMeshAgent>();
  a->set_destination({-5, 0, 9});
  w.run_for(1);
  a->node().set_position({8, 0, 8});  // the other side of the wall
  w.run_for(8);
  EXPECT_LT(glm::distance(a->node().position(), Vec3(-5, 0, 9)), 0.3f);
}

TEST(Navigation, AnAgentUnderAParentThatMovesWalksOnFromWhereItIsCarried) {
  test::TestWorld w;
  json group = test::placed(test::object("Group", json::array(),
                                         json::array({agent("Walker", {0, 0, 0}, {{"speed", 3}})})),
                            {-10, 0, -8});
  w.load(scene({yard(), surface(), group}));
  Object* g = w.get("Group");
  auto* a = g->find_child("Walker")->get_component<NavMeshAgent>();
  const Vec3 goal{-10, 0, 8};
  a->set_destination(goal);
  w.run_for(1);
  const Vec3 before = a->node().position();
  g->node().set_position(g->node().position() + Vec3(2, 0, 0));  // carried 2 m east
  w.step();
  EXPECT_NEAR(a->node().position().x, before.x + 2, 0.2f);
  float longest = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    const Vec3 was = a->node().position();
    w.step();
    longest = std::max(longest, glm::distance(was, a->node().position()));
  }
  EXPECT_LT(longest, 3.0f * 0.04f * 1.1f);
  EXPECT_LT(glm::distance(a->node().position(), goal), 0.3f);
}

}  // namespace
}  // namespace wh
