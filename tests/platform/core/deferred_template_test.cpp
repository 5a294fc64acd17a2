// A scene's inactive template instance that sets nothing of its own waits for
// its first activation; once built it must be what a load would have built.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.hpp"
#include "platform/core/scene_loader.hpp"
#include "probe_components.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Gives one test its own content root. The constructor also starts log capture and empties the
// journal, which the whole process shares, so a test reads only its own entries. Declare it before
// any World: locals are destroyed in reverse, so the World goes before its files do.
class ContentDir {
 public:
  ContentDir() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "templates");
    Log::start_capture();
    Log::clear_capture();
    journal().clear();
  }
  ~ContentDir() {
    // Parsed templates are dropped through a static call, not through a World, so a later test
    // that writes a template of the same name starts from its own file.
    SceneLoader::forget_parsed_templates();
    fs::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller goes on. It creates no directories: `rel` must lie in scenes or templates.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  std::unique_ptr<World> world() {
    return std::make_unique<World>(WorldConfig{dir_, dir_, 1, true});
  }

 private:
  fs::path dir_;
};

// The root sets tag, layer and pose, so a test can tell inherited values from the instance's own.
// The references run Pair to Left to Right and are written from the template's own root name,
// whatever the instance is called. Right is inactive and holds Deep.
constexpr const char* PAIR = R"({"objects": [{"name": "Pair", "tag": "Pairs", "layer": 3,
  "position": [9, 9, 9], "rotation": [0, 90, 0],
  "components": [{"type": "Probe", "label": "pair", "target": "Pair/Left"}],
  "children": [
    {"name": "Left", "components": [{"type": "Probe", "label": "left", "target": "Pair/Right"}]},
    {"name": "Right", "active": false, "children": [{"name": "Deep"}]}]}]})";

// The scene with P1 waiting, or (`extra` = `, "components": []`) built at once.
std::string holder_scene(const std::string& extra) {
  // `extra` lands just before P1's closing brace, so it must be empty or begin with a comma.
  return R"({"objects": [{"name": "Holder", "children": [
    {"name": "P1", "template": "Pair", "active": false, "position": [1, 2, 3])" +
         extra + R"(}]}]})";
}

TEST(DeferredTemplates, AWaitingInstanceOnceActivatedIsWhatALoadBuilds) {
  ContentDir c;
  c.write("templates/Pair.json", PAIR);

  std::unique_ptr<World> eager = c.world();
  // The empty list adds nothing to P1, but its presence alone counts as content of its own, so P1
  // is built during the load although it is inactive.
  ASSERT_TRUE(eager->load_scene_text(holder_scene(R"(, "components": [])"), "S"));
  Object* built = eager->find("Holder")->find_child("P1");
  EXPECT_FALSE(built->content_deferred());
  EXPECT_EQ(built->children().size(), 2u);

  journal().clear();
  std::unique_ptr<World> lazy = c.world();
  ASSERT_TRUE(lazy->load_scene_text(holder_scene(""), "S"));
  Object* waiting = lazy->find("Holder")->find_child("P1");
  ASSERT_NE(waiting, nullptr);
  EXPECT_TRUE(waiting->content_deferred());
  EXPECT_TRUE(waiting->children().empty());
  EXPECT_TRUE(waiting->components().empty());
  // The pose set by the instance is already in place while the rest waits.
  EXPECT_EQ(waiting->node().position(), Vec3(1, 2, 3));

  // The same life from here on: switched on in the first frame, a few frames run.
  std::vector<std::string> lives[2];
  int i = 0;
  // The worlds run one after the other, not frame by frame together, because both write to the one
  // journal. Clearing it first leaves only that world's hooks in its entry of `lives`.
  for (World* w : {eager.get(), lazy.get()}) {
    journal().clear();
    w->step(1.0f / 60);
    w->find("Holder")->find_child("P1")->set_active(true);
    for (int f = 0; f < 3; ++f) w->step(1.0f / 60);
    lives[i++] = journal();
  }
  EXPECT_EQ(lives[0], lives[1]) << "the same hooks in the same order";
  EXPECT_EQ(lives[1].front(), "pair:awake");
  EXPECT_FALSE(waiting->content_deferred());
  EXPECT_EQ(waiting->tag(), "Pairs") << "what the instance does not set comes from the template";
  EXPECT_EQ(waiting->layer(), 3);
  EXPECT_EQ(waiting->node().position(), Vec3(1, 2, 3)) << "what it sets stays its own";
  // The template's path "Pair/Left" must lead to this instance's Left, although the root is named
  // P1 here.
  EXPECT_EQ(waiting->get_component<Probe>()->target.get(), waiting->find_child("Left"));
  EXPECT_EQ(waiting->find_child("Left")->get_component<Probe>()->target.get(),
            waiting->find_child("Right"));
  // Right's own inactive flag comes from the template, and activating P1 does not switch it on.
  EXPECT_FALSE(waiting->find_child("Right")->active_in_hierarchy());
  // Comparing whole worlds covers what is not checked by name above, such as the rotation P1 takes
  // from the template.
  EXPECT_EQ(lazy->dump_json(), eager->dump_json());
  EXPECT_EQ(lazy->state_hash(), eager->state_hash());
}

// Watcher's target passes through P1 to a grandchild that exists only once P1's content does, so
// resolving it forces the build during the load. P2 has no such reference and goes on waiting.
TEST(DeferredTemplates, AReferenceIntoAWaitingInstanceBuildsItWithTheScene) {
  ContentDir c;
  c.write("templates/Pair.json", PAIR);
  c.write("scenes/S.json", R"({"objects": [
    {"name": "Holder", "children": [{"name": "P1", "template": "Pair", "active": false}]},
    {"name": "Watcher", "components": [{"type": "Probe", "target": "Holder/P1/Right/Deep"}]},
    {"name": "Other", "children": [{"name": "P2", "template": "Pair", "active": false}]}]})");
  std::unique_ptr<World> w = c.world();
  std::string error;
  ASSERT_TRUE(w->load_scene_now("S", &error)) << error;
  Object* p1 = w->find("Holder")->find_child("P1");
  EXPECT_FALSE(p1->content_deferred());
  EXPECT_EQ(w->find("Watcher")->get_component<Probe>()->target.get(), p1->find_child("Right/Deep"));
  EXPECT_FALSE(p1->active_in_hierarchy());
  EXPECT_TRUE(std::find(journal().begin(), journal().end(), "left:awake") == journal().end())
      << "built, but not woken while inactive";
  EXPECT_TRUE(w->find("Other")->find_child("P2")->content_deferred()) << "nothing reaches P2";
  // Building does not need activation: P2 gets its two children while still inactive.
  ASSERT_TRUE(w->build_all_deferred(&error)) << error;
  EXPECT_EQ(w->find("Other")->find_child("P2")->children().size(), 2u);
}

struct BadTemplate {
  const char* name;
  const char* text;     // null: no file
  const char* message;  // part of the one error
};

TEST(DeferredTemplates, ATemplateThatCannotBeBuiltLeavesItsInstanceEmptyWithOneMessage) {
  // Messages are matched as parts of the error. Paths in them count from zero, so
  // children/1/components/0 is the second child's first component. The good child before the bad
  // one gives the build something to undo.
  const BadTemplate cases[] = {
      {"not JSON", R"({"objects": [)", "Broken.json: /: not valid JSON"},
      {"unknown type in a later child",
       R"({"objects": [{"name": "B", "children": [{"name": "Fine", "components": [{"type": "Probe"}]},
         {"name": "Bad", "components": [{"type": "Nope"}]}]}]})",
       "Broken.json: /objects/0/children/1/components/0/type: unknown component type 'Nope'"},
      {"dangling reference",
       R"({"objects": [{"name": "B", "components": [{"type": "Probe", "target": "B/Gone"}]}]})",
       "no object 'B/Gone' in this file"},
      {"two roots", R"({"objects": [{"name": "B"}, {"name": "C"}]})",
       "a template holds exactly one root object"},
      {"contains itself", R"({"objects": [{"name": "B", "children": [
         {"name": "Again", "template": "Broken"}]}]})",
       "template 'Broken' contains itself"},
  };
  for (const BadTemplate& k : cases) {
    SCOPED_TRACE(k.name);
    // Made anew for each case, so its destructor forgets the last Broken.json before the next one
    // is written.
    ContentDir c;
    c.write("templates/Broken.json", k.text);
    c.write("scenes/S.json",
            R"({"objects": [{"name": "Root", "children": [
              {"name": "Slot", "template": "Broken", "active": false}]}]})");
    std::unique_ptr<World> w = c.world();
    std::string error;
    ASSERT_TRUE(w->load_scene_now("S", &error)) << "the file is read when Slot is first needed";
    Object* slot = w->find("Root")->find_child("Slot");
    EXPECT_FALSE(w->build_deferred(slot, &error));
    EXPECT_NE(error.find(k.message), std::string::npos) << error;
    EXPECT_TRUE(Log::contains(LogLevel::Error, k.message));
    EXPECT_TRUE(slot->children().empty()) << "nothing half built stays";
    EXPECT_TRUE(slot->components().empty());
    // A failed build also ends the waiting, so the activation below does not try again; Slot then
    // behaves as a plain empty object.
    EXPECT_FALSE(slot->content_deferred()) << "tried once";
    slot->set_active(true);
    w->step(1.0f / 60);
    EXPECT_TRUE(slot->active_in_hierarchy());
  }
}

// Unlike broken content, a missing template is noticed while the scene loads, even for an inactive
// instance, and the message points into the scene file.
TEST(DeferredTemplates, AMissingTemplateStillRefusesTheScene) {
  ContentDir c;
  c.write("scenes/S.json",
          R"({"objects": [{"name": "Slot", "template": "Gone", "active": false}]})");
  std::unique_ptr<World> w = c.world();
  std::string error;
  EXPECT_FALSE(w->load_scene_now("S", &error));
  EXPECT_NE(error.find("S.json: /objects/0/template: no template 'Gone'"), std::string::npos)
      << error;
}

}  // namespace
}  // namespace wh::test
