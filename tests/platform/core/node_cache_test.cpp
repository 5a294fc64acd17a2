// World poses kept between moves, the moves reported to watching services, component
// lookups by type description, and tearing down wide trees.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "probe_components.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// The world matrix worked out from scratch, for comparison with the kept one.
Mat4 chain_matrix(const Object* o) {
  Mat4 m(1.0f);
  // Each parent's matrix is multiplied on the left, so the result is root * ... * parent * own. A
  // null object gives the identity.
  for (; o; o = o->parent()) m = o->node().local_matrix() * m;
  return m;
}

void expect_near(const Mat4& a, const Mat4& b, const std::string& what) {
  // glm matrices are indexed by column first, then row.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      EXPECT_NEAR(a[c][r], b[c][r], 1e-3f) << what << " [" << c << r << "]";
}

struct Tree {
  Object* top;
  Object* mid;
  Object* leaf;
  Object* other;  // a second root to move things under
};

// Mid ends up at (1, 2, 7) in the world. Its quarter turn about y makes Leaf's offset along Mid's
// x axis run along world z, so a wrong order of multiplication shows in Leaf's position.
Tree make_tree(World& w) {
  Tree t;
  t.top = w.create_object("Top");
  t.mid = w.create_object("Mid", t.top);
  t.leaf = w.create_object("Leaf", t.mid);
  t.other = w.create_object("Other");
  t.top->node().set_local_position({1, 2, 3});
  t.mid->node().set_local_euler({0, 90, 0});
  t.mid->node().set_local_position({0, 0, 4});
  t.leaf->node().set_local_position({2, 0, 0});
  t.other->node().set_local_position({-50, 0, 0});
  return t;
}

struct Change {
  const char* name;
  std::function<void(Tree&)> apply;
};

const std::vector<Change>& changes() {
  // Built once and used for every tree: the lambdas capture nothing and work on the tree they are
  // given. The names carry meaning too, since the test looks for "keeping" in them.
  static const std::vector<Change> list = {
      {"top moved",
       [](Tree& t) {
         t.top->node().set_local_position({10, 0, 0});
       }},
      {"top turned",
       [](Tree& t) {
         t.top->node().set_local_euler({45, 0, 0});
       }},
      {"top scaled",
       [](Tree& t) {
         t.top->node().set_local_scale({2, 3, 4});
       }},
      {"mid moved in world space",
       [](Tree& t) {
         t.mid->node().set_position({5, 5, 5});
       }},
      {"mid translated",
       [](Tree& t) {
         t.mid->node().translate({0, 1, 0}, true);
       }},
      {"mid rotated in world space",
       [](Tree& t) {
         t.mid->node().rotate({10, 0, 0}, true);
       }},
      {"mid rotated locally",
       [](Tree& t) {
         t.mid->node().rotate({0, 0, 30});
       }},
      {"mid looks at a point",
       [](Tree& t) {
         t.mid->node().look_at({0, 10, 0});
       }},
      {"mid reparented keeping its pose", [](Tree& t) { t.mid->set_parent(t.other); }},
      {"mid reparented as it stands", [](Tree& t) { t.mid->set_parent(t.other, false); }},
      {"top put under another", [](Tree& t) { t.top->set_parent(t.other, false); }},
      {"leaf made a root", [](Tree& t) { t.leaf->set_parent(nullptr, false); }},
  };
  return list;
}

TEST(NodeCache, WorldPoseFollowsEveryChangeAtOrAboveTheNode) {
  for (const Change& change : changes()) {
    // A fresh world for each change, so that changes do not add up.
    TestWorld w;
    Tree t = make_tree(w.world());
    // Read first, so that a kept pose exists to go stale.
    for (Object* o : {t.top, t.mid, t.leaf}) (void)o->node().local_to_world();
    const Vec3 before = t.leaf->node().position();
    change.apply(t);
    for (int k = 0; k < 2; ++k) {  // the second pass reads what the first one kept
      for (Object* o : {t.top, t.mid, t.leaf}) {
        const std::string what = std::string(change.name) + ": " + o->name();
        const Mat4 want = chain_matrix(o);
        expect_near(o->node().local_to_world(), want, what);
        const Vec3 p = o->node().position();
        // Column 3 of the matrix is the translation, which is the world position.
        EXPECT_NEAR(glm::length(p - Vec3(want[3])), 0, 1e-3f) << what;
        // A point away from the origin also brings rotation and scale into the check; the fourth
        // component 1 lets the translation apply.
        EXPECT_NEAR(
            glm::length(o->node().transform_point({1, 1, 1}) - Vec3(want * Vec4(1, 1, 1, 1))), 0,
            1e-3f)
            << what;
        // Rotation and scale are gathered on their own up the chain, parents multiplied on the
        // left. Scales multiply axis by axis and ignore turns: with Top scaled by (2, 3, 4),
        // Leaf's expected scale is (2, 3, 4) despite Mid's quarter turn.
        Quat q = o->node().local_rotation();
        Vec3 s = o->node().local_scale();
        for (const Object* p2 = o->parent(); p2; p2 = p2->parent()) {
          q = p2->node().local_rotation() * q;
          s *= p2->node().local_scale();
        }
        EXPECT_NEAR(glm::length(o->node().forward() - q * math::FORWARD), 0, 1e-4f) << what;
        EXPECT_NEAR(glm::length(o->node().lossy_scale() - s), 0, 1e-5f) << what;
      }
    }
    // Reparenting that keeps the pose is the one change that must leave Leaf where it was. For the
    // others Leaf has to move, so a change that did nothing cannot pass.
    if (std::string(change.name).find("keeping") == std::string::npos) {
      EXPECT_GT(glm::length(t.leaf->node().position() - before), 1e-3f)
          << change.name << ": the leaf moved with what is above it";
    }
  }
}

TEST(NodeCache, WatchedNodesAreReportedOnceForEachMoveAboveThem) {
  TestWorld w;
  Tree t = make_tree(w.world());
  const int sink = w->open_move_sink();
  const int other_sink = w->open_move_sink();
  ASSERT_GE(sink, 0);
  ASSERT_GE(other_sink, 0);
  t.leaf->node().add_watch(sink);
  t.other->node().add_watch(sink);
  t.leaf->node().add_watch(other_sink);
  std::vector<Object*> moved;
  // Clears the list first, so the result holds only what this call took. Taking also empties the
  // sink, as the second take below shows.
  auto take = [&](int s) {
    moved.clear();
    w->take_moved(s, moved);
    return moved;
  };
  EXPECT_TRUE(take(sink).empty()) << "nothing moved yet";

  t.top->node().set_local_position({0, 1, 0});
  t.top->node().set_local_position({0, 2, 0});  // twice: reported once
  EXPECT_EQ(take(sink), std::vector<Object*>{t.leaf});
  EXPECT_TRUE(take(sink).empty());

  // Each sink sees each move, whichever takes first and whenever.
  t.mid->node().set_local_euler({0, 10, 0});
  // This sink has not been read yet, so it has gathered both moves of Top and the turn of Mid, and
  // still names Leaf once.
  EXPECT_EQ(take(other_sink), std::vector<Object*>{t.leaf});
  t.top->node().set_local_scale({2, 2, 2});
  EXPECT_EQ(take(sink), std::vector<Object*>{t.leaf});
  EXPECT_EQ(take(other_sink), std::vector<Object*>{t.leaf});

  // By default set_parent keeps the world pose, yet the change of ancestry is reported all the
  // same.
  t.top->set_parent(t.other);  // a move of its ancestry
  EXPECT_EQ(take(sink), std::vector<Object*>{t.leaf});
  t.other->node().set_local_position({3, 0, 0});
  // Leaf was watched first but Other comes first here: the parent is listed before what hangs
  // below it.
  EXPECT_EQ(take(sink), (std::vector<Object*>{t.other, t.leaf}));

  // Unwatched or gone: not reported.
  t.leaf->node().remove_watch(sink);
  t.other->node().set_local_position({4, 0, 0});
  // Leaf is still below Other and still watched by the other sink, but this sink no longer hears
  // of it.
  EXPECT_EQ(take(sink), std::vector<Object*>{t.other});
  // Top was put under Other, so the whole tree goes and the pointers in `t` must not be used after
  // the step.
  w->destroy(t.other);
  w.step();
  EXPECT_TRUE(take(sink).empty());
}

// A component class without a type description of its own, and one with.
class SubProbe : public Probe {
 public:
  int extra = 1;
};
class OwnProbe : public Probe {
  WH_COMPONENT(OwnProbe)
};
WH_REGISTER_COMPONENT(OwnProbe)

TEST(ComponentLookup, FindsByTypeDescriptionAndByClass) {
  TestWorld w;
  Object* a = w->create_object("A");
  Idle* idle = a->add_component<Idle>();
  OwnProbe* own = a->add_component<OwnProbe>();
  Object* b = w->create_object("B");
  // With no description of its own, a SubProbe can be told from a plain Probe only by its class.
  SubProbe* sub = b->add_component<SubProbe>();
  Object* c = w->create_object("C");
  Probe* plain = c->add_component<Probe>();
  for (int pass = 0; pass < 2; ++pass) {  // the second pass uses what the first one learnt
    EXPECT_EQ(a->get_component<Idle>(), idle);
    EXPECT_EQ(a->get_component<Probe>(), own) << "a derived type is a Probe";
    EXPECT_EQ(a->get_component<OwnProbe>(), own);
    // Both components match the base class, and the one added first is returned.
    EXPECT_EQ(a->get_component<Component>(), idle);
    EXPECT_EQ(b->get_component<Probe>(), sub);
    EXPECT_EQ(b->get_component<SubProbe>(), sub);
    EXPECT_EQ(b->get_component<OwnProbe>(), nullptr);
    EXPECT_EQ(c->get_component<Probe>(), plain);
    EXPECT_EQ(c->get_component<OwnProbe>(), nullptr) << "a Probe is not a derived type";
    EXPECT_EQ(c->get_component<SubProbe>(), nullptr);
    EXPECT_EQ(c->get_component<Idle>(), nullptr);
  }
  std::vector<Probe*> probes;
  Object* root = w->create_object("Root");
  a->set_parent(root);
  b->set_parent(root);
  c->set_parent(root);
  root->get_components_in_children(probes);
  // Results follow the order of the children, which is the order they were put under Root.
  EXPECT_EQ(probes, (std::vector<Probe*>{own, sub, plain}));
}

TEST(WorldTeardown, WideTreesAndManyRootsGoWithEveryHookAndKeepTheRest) {
  TestWorld w;
  std::string scene = R"({"objects": [{"name": "Wide", "children": [)";
  constexpr int N = 300;
  for (int i = 0; i < N; ++i) {
    if (i) scene += ",";
    // The raw literal ends at its )" mark, so for i = 7 the text reads "name": "c7".
    scene += R"({"name": "c)" + std::to_string(i) + R"(", "components": [{"type": "Probe"}]})";
  }
  scene += "]}";
  for (int i = 0; i < N; ++i)
    scene += R"(, {"name": "r)" + std::to_string(i) + R"(", "components": [{"type": "Probe"}]})";
  scene += "]}";
  Object* keep = w->create_object("Kept");
  // Marked before the load, so that these two survive it and the later one.
  w->dont_destroy_on_load(keep);
  Object* keep2 = w->create_object("Kept2");
  w->dont_destroy_on_load(keep2);
  w.load(scene);
  // Two kept objects, Wide, its 300 children and 300 further roots: 603.
  ASSERT_EQ(w->object_count(), size_t(2 + 1 + 2 * N));
  // A child destroyed on its own leaves its siblings in order.
  Object* wide = w.get("Wide");
  w->destroy(wide->children()[1]);
  w.step();
  ASSERT_EQ(wide->children().size(), size_t(N - 1));
  EXPECT_EQ(wide->children()[0]->name(), "c0");
  // c2 moves up into the place of c1; the last child is not swapped into the gap.
  EXPECT_EQ(wide->children()[1]->name(), "c2");
  // Cleared after c1 has gone, so its on_destroy is not counted and 599 of the 600 probes remain
  // to be seen.
  journal().clear();
  w.load(R"({"objects": [{"name": "Next"}]})");
  int destroyed = 0;
  for (const std::string& e : journal()) destroyed += e == "probe:on_destroy" ? 1 : 0;
  EXPECT_EQ(destroyed, 2 * N - 1);
  EXPECT_EQ(w->object_count(), size_t(3));
  ASSERT_EQ(w->roots().size(), size_t(3));
  // Kept roots stay ahead of the newly loaded one, in the order they were made.
  EXPECT_EQ(w->roots()[0], keep);
  EXPECT_EQ(w->roots()[1], keep2);
  EXPECT_EQ(w->roots()[2]->name(), "Next");
}

}  // namespace
}  // namespace wh::test
