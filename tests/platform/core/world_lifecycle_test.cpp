/*
 * Runs small worlds frame by frame to check when component hooks run, what destruction does to
 * running updates and old handles, how frame time becomes fixed steps, and what the state hash
 * covers. The lifecycle tests mostly load scene text, step the world and compare the journal,
 * where each Probe adds its label and the hook's name. The journal is shared by the process, so a
 * test clears it before the part it wants to read. A Probe notes only its first update, so tests
 * that care about the number read its counters instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "probe_components.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// A is active and B is not, so one load shows both the hooks that run at once and those that wait
// for activation.
constexpr const char* TWO_PROBES = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
  {"name": "B", "active": false, "components": [{"type": "Probe", "label": "b"}]}
]})";

TEST(WorldLifecycle, HooksRunInOrderAndLateActivationAwakesThen) {
  TestWorld w;
  journal().clear();
  w.load(TWO_PROBES);
  // Loading wakes and enables A but does not start it; start comes with the first step. B stays
  // silent.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:on_enable"}));
  w.step();
  EXPECT_EQ(journal().back(), "a:update");
  EXPECT_EQ(journal()[2], "a:start");

  journal().clear();
  // Roots keep the order of the scene text, so index 1 is B.
  Object* b = w->roots()[1];
  b->set_active(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"b:awake", "b:on_enable"}));
  journal().clear();
  w.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"b:start", "b:update"}));

  journal().clear();
  b->set_active(false);
  b->set_active(true);
  w.step();
  // No second awake or start after reactivation.
  EXPECT_EQ(journal(), (std::vector<std::string>{"b:on_disable", "b:on_enable"}));

  journal().clear();
  w->destroy(b);
  EXPECT_TRUE(journal().empty()) << "destruction waits for the end of the frame";
  w.step();
  EXPECT_EQ(journal(), (std::vector<std::string>{"b:on_disable", "b:on_destroy"}));
}

TEST(WorldLifecycle, DisabledComponentIsAwokenButNotStartedOrUpdated) {
  TestWorld w;
  journal().clear();
  w.load(R"({"objects": [{"name": "A", "components": [
    {"type": "Probe", "label": "off", "enabled": false}]}]})");
  w.step(3);
  // Three frames bring nothing but awake: a disabled component gets no on_enable, start or update.
  EXPECT_EQ(journal(), (std::vector<std::string>{"off:awake"}));
  auto* p = w.get("A")->get_component<Probe>();
  EXPECT_EQ(p->updates, 0);
  p->set_enabled(true);
  w.step();
  EXPECT_EQ(p->updates, 1);
}

// An updater that destroys itself and its sibling on its first update, and
// adds a new probe, which must only join the next pass.
class Wrecker : public Component {
  WH_COMPONENT(Wrecker)
 public:
  void update() override {
    // Makes a second update do nothing, so the new object is made only once.
    if (done) return;
    done = true;
    Object* parent = object().parent();
    // The children can be walked while some are destroyed because removal waits for the end of the
    // frame. For the same reason object() and parent remain usable below.
    for (Object* c : parent->children())
      if (c != &object() && c->name() == "Victim") world().destroy(c);
    world().destroy(&object());
    // Made after the loop, since adding a child changes the list being walked.
    Object* fresh = world().create_object("Fresh", parent);
    fresh->add_component<Probe>()->label = "fresh";
  }
  bool done = false;
};
WH_REGISTER_COMPONENT(Wrecker)

TEST(WorldLifecycle, DestroyingDuringUpdateIsSafeAndOthersRunOnce) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Root", "children": [
    {"name": "Before", "components": [{"type": "Probe", "label": "before"}]},
    {"name": "Wrecker", "components": [{"type": "Wrecker"}]},
    {"name": "Victim", "components": [{"type": "Probe", "label": "victim"}]},
    {"name": "After", "components": [{"type": "Probe", "label": "after"}]}]}]})");
  auto* before = w.get("Before")->get_component<Probe>();
  auto* after = w.get("After")->get_component<Probe>();
  w.step();
  EXPECT_EQ(before->updates, 1);
  // Exactly one update: destroying siblings ahead of it in the pass neither skips After nor runs
  // it twice.
  EXPECT_EQ(after->updates, 1);
  EXPECT_EQ(w->find("Victim"), nullptr);
  EXPECT_EQ(w->find("Wrecker"), nullptr);
  auto* fresh = w.get("Fresh")->get_component<Probe>();
  EXPECT_EQ(fresh->updates, 0) << "an object made during the pass joins the next one";
  w.step();
  EXPECT_EQ(fresh->updates, 1);
  EXPECT_EQ(before->updates, 2);
}

TEST(WorldLifecycle, StaleHandleResolvesToNothingAfterSlotReuse) {
  TestWorld w;
  Object* a = w->create_object("A");
  ObjRef old(a);
  Ref<Probe> old_probe(a->add_component<Probe>());
  w->destroy(a);
  w.step();
  Object* b = w->create_object("B");
  Probe* pb = b->add_component<Probe>();
  // Old and new object share an index, so the index alone cannot tell them apart; the old handle
  // must still not lead to B.
  EXPECT_EQ(b->id().index, old.id().index) << "the slot is reused";
  EXPECT_EQ(old.get(), nullptr);
  // A handle to a component goes dead with its object in the same way, while a handle made for the
  // new Probe works.
  EXPECT_EQ(old_probe.get(), nullptr);
  EXPECT_EQ(Ref<Probe>(pb).get(), pb);
}

// One frame of the given length in seconds, the fixed steps it must run, and the time left over
// for the next frame.
struct StepCase {
  float frame;
  int steps;
  double remainder;
};

TEST(WorldClock, FixedStepsAndRemainder) {
  // A fixed step is 0.02 s. A frame of 0.07 s runs three, using 0.06 and leaving 0.01. A frame of
  // 1 s counts as 0.25 s, of which twelve steps use 0.24 and leave 0.01.
  const StepCase cases[] = {
      {0.0f, 0, 0.0},   {0.01f, 0, 0.01},
      {0.02f, 1, 0.0},  {0.06f, 3, 0.0},
      {0.07f, 3, 0.01}, {1.0f, Clock::MAX_FIXED_STEPS, 0.01},  // clamped to 0.25 s, then capped
  };
  for (const StepCase& c : cases) {
    // A new world for each case, so that no remainder carries over into the next.
    TestWorld w;
    w.load(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    // This is World's own step, which takes a frame length in seconds; the step of TestWorld takes
    // a number of frames.
    w->step(c.frame);
    EXPECT_EQ(w->clock().last_fixed_steps(), c.steps) << "frame " << c.frame;
    EXPECT_NEAR(w->clock().fixed_remainder(), c.remainder, 1e-6) << "frame " << c.frame;
    EXPECT_EQ(w.get("A")->get_component<Probe>()->fixed_updates, c.steps);
  }
}

TEST(WorldClock, TimeScaleZeroRunsNoFixedStep) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
  w->clock().set_time_scale(0);
  w.step(10);
  EXPECT_EQ(w.get("A")->get_component<Probe>()->fixed_updates, 0);
  EXPECT_DOUBLE_EQ(w->clock().time(), 0.0);
  // Ten frames are about 0.167 s of real time, while game time stays at exactly zero.
  EXPECT_GT(w->clock().unscaled_time(), 0.1);
}

// Both Drifters draw from the one random source of their world, so the hash depends on the seed
// and also on the order in which they update.
uint64_t run_drifters(uint64_t seed) {
  TestWorld w(seed);
  w.load(R"({"objects": [{"name": "A", "components": [{"type": "Drifter"}]},
                         {"name": "B", "components": [{"type": "Drifter"}]}]})");
  w.step(120);
  return w->state_hash();
}

TEST(WorldState, SameSeedSameHashOtherSeedOtherHash) {
  EXPECT_EQ(run_drifters(7), run_drifters(7));
  EXPECT_NE(run_drifters(7), run_drifters(8));
}

// Each part of the state moves the hash, and putting it back restores it: a
// hash that ignored positions (or any part), or a constant one, fails here.
TEST(WorldState, TheHashFollowsEveryPartOfTheState) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 4}],
    "children": [{"name": "Kid", "position": [1, 2, 3]}]}]})");
  Object* a = w.get("A");
  Object* kid = a->find_child("Kid");
  ASSERT_NE(kid, nullptr);
  Probe* probe = a->get_component<Probe>();
  const uint64_t before = w->state_hash();
  // `undo` must restore the exact value and not a near one, as the hashes are compared for
  // equality. The lambdas refer to the test's locals and are only valid inside it.
  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  // Quat takes w first, so Quat(1, 0, 0, 0) is no rotation.
  const Change changes[] = {
      {"a child's position by 1 mm",
       [&] {
         kid->node().set_local_position({1.001f, 2, 3});
       },
       [&] {
         kid->node().set_local_position({1, 2, 3});
       }},
      {"a rotation",
       [&] {
         a->node().set_local_rotation(math::euler_to_quat({0, 1, 0}));
       },
       [&] { a->node().set_local_rotation(Quat(1, 0, 0, 0)); }},
      {"a scale", [&] { a->node().set_local_scale(Vec3(2)); },
       [&] { a->node().set_local_scale(Vec3(1)); }},
      {"an active flag", [&] { kid->set_active(false); }, [&] { kid->set_active(true); }},
      {"a component's field", [&] { probe->number = 5; }, [&] { probe->number = 4; }},
      {"a component's enabled flag", [&] { probe->set_enabled(false); },
       [&] { probe->set_enabled(true); }},
  };
  // No step runs inside the loop, so the clock stands still and a different hash can only come
  // from the change. Each undo also gives the next change the same starting state.
  for (const Change& c : changes) {
    c.apply();
    EXPECT_NE(w->state_hash(), before) << c.what;
    c.undo();
    EXPECT_EQ(w->state_hash(), before) << c.what << " put back";
  }
  w.step();
  EXPECT_NE(w->state_hash(), before) << "the clock moved";
}

TEST(WorldState, DumpShowsFieldsAndReferences) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "A", "components": [
    {"type": "Probe", "number": 4, "target": "A/Kid"}], "children": [{"name": "Kid"}]}]})");
  const std::string dump = w->dump_json();
  EXPECT_NE(dump.find("\"number\": 4"), std::string::npos);
  // A reference is dumped as the path from the root, in the form the scene text uses.
  EXPECT_NE(dump.find("\"target\": \"A/Kid\""), std::string::npos);
}

}  // namespace
}  // namespace wh::test
