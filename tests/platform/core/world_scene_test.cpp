/*
 * Runs World over small content folders written by the tests themselves and checks how scenes and
 * templates load. ContentWorld makes a temporary folder, a test writes JSON into it, and the first
 * call of world() builds the World over that folder. The good cases follow a scene change to its
 * end and compare references by pointer; the bad ones check that a refused load returns failure,
 * reports one message and leaves the running scene as it was. The captured log and the probes'
 * journal outlive single steps, so tests clear them just before the part they measure.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.hpp"
#include "probe_components.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// A world over a content folder of its own, written by the test.
class ContentWorld {
 public:
  ContentWorld() {
    // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "templates");
    // Capture starts before the World exists, so what it logs while being built is caught too.
    // Clearing then drops lines left by an earlier test.
    Log::start_capture();
    Log::clear_capture();
  }
  ~ContentWorld() {
    // The World goes first, while its folder still exists. Left to the member destructors, it
    // would be destroyed after remove_all had already run.
    world_.reset();
    fs::remove_all(dir_);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read on the next line. A stream does not create folders: rel must lie directly in the root,
  // in scenes or in templates.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  const fs::path& dir() const { return dir_; }
  // Built on the first call and the same World from then on. Write the files that its construction
  // has to see before calling this.
  World& world() {
    if (!world_) world_ = std::make_unique<World>(WorldConfig{dir_, dir_, 1, true});
    return *world_;
  }

 private:
  fs::path dir_;
  std::unique_ptr<World> world_;
};

TEST(WorldScenes, LoadIsDeferredAndPersistentObjectsSurvive) {
  ContentWorld c;
  c.write("scenes/One.json", R"({"objects": [
    {"name": "Keeper", "components": [{"type": "Probe", "label": "keeper"}]},
    {"name": "Local", "components": [{"type": "Probe", "label": "local"}]}]})");
  c.write("scenes/Two.json", R"({"objects": [{"name": "Other"}]})");
  World& w = c.world();
  // The position in this list is the scene's index: One is 0 and Two is 1, which is what
  // load_scene(1) refers to below.
  w.set_build_order({"One", "Two"});
  ASSERT_TRUE(w.load_scene_now("One"));
  EXPECT_EQ(w.scene_index(), 0);
  // Held as an ObjRef because the object dies during the test: the reference then reads as null,
  // where a plain pointer would dangle.
  ObjRef local(w.find("Local"));
  w.dont_destroy_on_load(w.find("Keeper"));
  // Drops the entries from loading One, so the counts at the end cover the scene change alone.
  journal().clear();
  w.load_scene(1);
  EXPECT_NE(w.find("Local"), nullptr) << "the old scene stays until the end of the frame";
  // A single step must be enough to finish the pending load: the old scene goes and the new one is
  // in place when it returns.
  w.step(1.0f / 60);
  EXPECT_EQ(w.scene_name(), "Two");
  EXPECT_EQ(local.get(), nullptr);
  EXPECT_NE(w.find("Other"), nullptr);
  EXPECT_NE(w.find("Keeper"), nullptr);
  // Counting for exactly 1 catches an object destroyed twice as well as one never destroyed.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "local:on_destroy"), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "keeper:on_destroy"), 0);
}

TEST(WorldScenes, TemplatesAreInstantiatedWithTheirReferences) {
  ContentWorld c;
  // The target is written from the template's own root name, Pair. It has to resolve inside every
  // copy even when the copy is called something else, as P1 is below.
  c.write("templates/Pair.json", R"({"objects": [{"name": "Pair", "children": [
    {"name": "Left", "components": [{"type": "Probe", "target": "Pair/Right"}]},
    {"name": "Right"}]}]})");
  // Here the path runs the other way: the scene's own component points through the instance name
  // P1 to a child that exists only once the template has been expanded.
  c.write("scenes/S.json", R"({"objects": [{"name": "Holder", "children": [
    {"name": "P1", "template": "Pair", "position": [1, 2, 3]}],
    "components": [{"type": "Probe", "target": "Holder/P1/Right"}]}]})");
  World& w = c.world();
  ASSERT_TRUE(w.load_scene_now("S"));
  Object* p1 = w.find("P1");
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->node().position(), Vec3(1, 2, 3));
  // Comparing with p1's own child shows that the reference was resolved within this copy.
  auto* left = p1->find_child("Left")->get_component<Probe>();
  EXPECT_EQ(left->target.get(), p1->find_child("Right"));
  EXPECT_EQ(w.find("Holder")->get_component<Probe>()->target.get(), p1->find_child("Right"));
  // A second copy now lives beside P1. Its Left must point to its own Right, not to the one in P1.
  Object* made = w.instantiate("Pair");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->find_child("Left")->get_component<Probe>()->target.get(),
            made->find_child("Right"));
  EXPECT_EQ(w.instantiate("Missing"), nullptr);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "no such template"));
}

// A scene of one object with `depth` children, each inside the last.
const std::string& deep_children(int depth) {
  // Static so that the c_str() taken in the case table stays valid after the return. A second call
  // rewrites the buffer and would spoil a pointer kept from the first.
  static std::string text;
  text = R"({"objects": [)";
  // The openings and closings match, so the JSON is well formed and depth is the one thing wrong
  // with it. A depth of 2 gives N holding N holding an empty list.
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  text += "]}";
  return text;
}

TEST(WorldScenes, TemplatesWithBadNumbersOrNamesOutsideTheFolderAreRefused) {
  ContentWorld c;
  c.write("templates/Huge.json",
          R"({"objects": [{"name": "H", "components": [{"type": "Probe", "speed": 1e999}]}]})");
  // This file really exists one level above templates, so the refusals below come from the name
  // given and not from a file that is absent.
  c.write("Outside.json", R"({"objects": [{"name": "Outside"}]})");
  World& w = c.world();
  std::string error;
  // The scene text is fine in itself. The error must name the template file and the place inside
  // it, not the scene that asked for it.
  EXPECT_FALSE(w.load_scene_text(R"({"objects": [{"name": "A", "template": "Huge"}]})",
                                 "test-scene", &error));
  EXPECT_NE(error.find("Huge.json: /objects/0/components/0/speed: the number 1e999 is out of "
                       "range"),
            std::string::npos)
      << error;
  EXPECT_EQ(w.instantiate("Huge"), nullptr);
  // Three ways to the same file: up from the folder, by absolute path, and with the climb hidden
  // behind a first folder name.
  for (const std::string& name :
       std::vector<std::string>{"../Outside", (c.dir() / "Outside").string(), "a/../../Outside"}) {
    // Cleared per name, so an error logged for the previous one cannot satisfy the check.
    Log::clear_capture();
    EXPECT_EQ(w.instantiate(name), nullptr) << name;
    EXPECT_TRUE(Log::contains(LogLevel::Error, "no template named")) << name;
    EXPECT_EQ(w.find("Outside"), nullptr) << name;
  }
}

// Holds bare pointers, so the texts must outlive the table: literals do, and deep_children keeps
// its text in a static.
struct BadScene {
  const char* name;
  const char* json;
  const char* message;  // part of the one error line
};

TEST(WorldScenes, BadFilesAreRefusedWholeWithOneMessage) {
  // The large numbers sit just past a type or would look valid if cut down to 32 bits: 4294967406
  // is 2^32 + 110 and would become 110, the layer 4294967297 would become 1, and
  // 18446744073709551615 would become -1. 1e39 fits a double but not a float, whose limit is about
  // 3.4e38, while 1e999 fits neither, hence the different messages.
  const BadScene cases[] = {
      {"malformed", R"({"objects": [)", "test-scene: /: not valid JSON"},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "test-scene: /objects/0/components/0/type: unknown component type 'Nope'"},
      {"unknown field",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "nmber": 1}]}]})",
       "/objects/0/components/0/nmber: unknown field of Probe"},
      {"wrong type",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": "two"}]}]})",
       "/objects/0/components/0/number: expected a whole number"},
      {"wrong array element",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "list": [1, 2.5]}]}]})",
       "/objects/0/components/0/list/1: expected a whole number"},
      {"dangling reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A/Gone"}]}]})",
       "/objects/0/components/0/target: no object 'A/Gone' in this file"},
      {"missing required reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Idle"}]}]})",
       "/objects/0/components/0/probe: missing required reference"},
      {"reference to the wrong type",
       R"({"objects": [{"name": "A", "components": [{"type": "Idle", "probe": "A"}]}]})",
       "'A' has no component Probe"},
      {"duplicate path", R"({"objects": [{"name": "A"}, {"name": "A"}]})",
       "/objects/1/name: duplicate object path 'A'"},
      {"bad setting",
       R"({"objects": [{"name": "A", "components": [{"type": "Sized", "size": -1}]}]})",
       "/objects/0/components/0: size must not be negative"},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
       "/objects/0/colour: unknown key"},
      {"self-containing template", R"({"objects": [{"name": "A", "template": "Loop"}]})",
       "template 'Loop' contains itself"},
      {"number past a double",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e999}]}]})",
       "test-scene: /objects/0/components/0/speed: the number 1e999 is out of range"},
      {"number past a double in an array",
       R"({"objects": [{"name": "A", "position": [1, -1e999, 3]}]})",
       "test-scene: /objects/0/position/1: the number -1e999 is out of range"},
      {"float field past a float",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e39}]}]})",
       "/objects/0/components/0/speed: expected a number within the range of a float"},
      {"float field at a large double",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": -1e308}]}]})",
       "/objects/0/components/0/speed: expected a number within the range of a float"},
      {"vector past a float",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "offset": [0, 1e39, 0]}]}]})",
       "/objects/0/components/0/offset/1: expected a number within the range of a float"},
      {"position past a float", R"({"objects": [{"name": "A", "position": [0, 0, 1e308]}]})",
       "/objects/0/position: expected [x, y, z]"},
      {"int field past an int",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 4294967406}]}]})",
       "/objects/0/components/0/number: expected a whole number from -2147483648 to 2147483647"},
      {"int field below an int",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": -2147483649}]}]})",
       "/objects/0/components/0/number: expected a whole number"},
      {"int field as a large whole float",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 1e10}]}]})",
       "/objects/0/components/0/number: expected a whole number"},
      {"int array element past an int",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "list": [1, 18446744073709551615]}]}]})",
       "/objects/0/components/0/list/1: expected a whole number"},
      {"layer past an int", R"({"objects": [{"name": "A", "layer": 4294967297}]})",
       "/objects/0/layer: expected a layer from 0 to 31"},
      {"objects nested too deep", deep_children(20000).c_str(),
       "test-scene: /objects/0/children/0/children/0"},
      {"absolute template path", R"({"objects": [{"name": "A", "template": "/etc/passwd"}]})",
       "/objects/0/template: expected a template name"},
      {"template path leaving the folder",
       R"({"objects": [{"name": "A", "template": "../scenes/Other"}]})",
       "/objects/0/template: expected a template name"},
      // The object's own keys.
      {"layer above 31", R"({"objects": [{"name": "A", "layer": 32}]})",
       "/objects/0/layer: expected a layer from 0 to 31"},
      {"negative layer", R"({"objects": [{"name": "A", "layer": -1}]})",
       "/objects/0/layer: expected a layer from 0 to 31"},
      {"position of two numbers", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       "/objects/0/position: expected [x, y, z]"},
      {"position with a text", R"({"objects": [{"name": "A", "position": [1, "2", 3]}]})",
       "/objects/0/position: expected [x, y, z]"},
      {"rotation as a text", R"({"objects": [{"name": "A", "rotation": "90"}]})",
       "/objects/0/rotation: expected Euler degrees [x, y, z]"},
      {"scale of four numbers", R"({"objects": [{"name": "A", "scale": [1, 1, 1, 1]}]})",
       "/objects/0/scale: expected [x, y, z] or a number"},
      {"name with a slash", R"({"objects": [{"name": "A", "children": [{"name": "B/C"}]}]})",
       "/objects/0/children/0/name: expected a name without '/'"},
  };
  ContentWorld c;
  // Needed by the self-containing case: expanding Loop meets Inner, which asks for Loop again and
  // would never end.
  c.write("templates/Loop.json", R"({"objects": [{"name": "L", "children": [
    {"name": "Inner", "template": "Loop"}]}]})");
  World& w = c.world();
  // Gives the refused loads something to leave alone. It stays loaded through all the cases, so a
  // case that damaged it would also show in those after it.
  ASSERT_TRUE(w.load_scene_text(R"({"objects": [{"name": "Before"}]})", "test-scene"));
  for (const BadScene& b : cases) {
    Log::clear_capture();
    // Taken before the attempt; the same count afterwards means that no object of the refused file
    // was left behind.
    const size_t objects = w.object_count();
    std::string error;
    EXPECT_FALSE(w.load_scene_text(b.json, "test-scene", &error)) << b.name;
    EXPECT_NE(error.find(b.message), std::string::npos) << b.name << ": " << error;
    // The message goes to the log as well as to the caller, and just once: a problem reported
    // again at an outer level would make this 2.
    EXPECT_EQ(Log::count(b.message), 1) << b.name;
    EXPECT_EQ(w.object_count(), objects) << b.name << ": nothing half loaded";
    EXPECT_NE(w.find("Before"), nullptr) << b.name << ": the old scene stays";
  }
}

}  // namespace
}  // namespace wh::test
