// Controllers of content: every shipped controller compiles, and faults in a
// controller refuse the scene with a message that points at them.
#include <filesystem>

#include "anim_fixture.hpp"
#include "platform/anim/animator_system.hpp"

namespace wh::test {
namespace {

// A file's name without its extension is the controller's name, so a file added to the directory
// is tested without any change here.
TEST(AnimContent, EveryShippedControllerCompiles) {
  TestWorld tw;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(content_dir() / "animators")) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_NE(tw->system<AnimatorSystem>().controller(name, error), nullptr) << error;
    ++count;
  }
  // Without this the test would pass on a directory that holds no controllers.
  EXPECT_GE(count, 1);
}

// The table lists, for each controller, the parameters it must declare. A name missing from the
// controller gives an index below 0, and the failure prints both names.
TEST(AnimContent, TheGamesParameterNamesAreDeclared) {
  const struct {
    const char* controller;
    std::vector<const char*> parameters;
  } uses[] = {
      {"player",
       {"HorizontalSpeed", "VerticalSpeed", "IsGrounded", "IdleThinking", "IdleRejected"}},
      {"driver", {"rightOpen", "leftOpen"}},
      {"talker", {"Talk", "Idle"}},
      {"hit_person", {"hit"}},
      {"child", {"walk", "idle"}},
      {"pedestrian", {"Idle", "Run", "Die"}},
      {"animal", {"Walk", "Run", "Die", "Idle"}},
      {"herd_animal", {"Walk", "Run", "Die", "Idle"}},
      {"zoo_animal", {"Idle", "walk", "run", "eat"}},
      {"weapon", {"Shoot", "Reload"}},
  };
  TestWorld tw;
  for (const auto& u : uses) {
    std::string error;
    auto c = tw->system<AnimatorSystem>().controller(u.controller, error);
    // Stops the whole test, since the controller is used just below; the remaining entries are
    // then not checked.
    ASSERT_NE(c, nullptr) << error;
    for (const char* p : u.parameters)
      EXPECT_GE(c->parameter_index(Animator::string_to_hash(p)), 0) << u.controller << ": " << p;
  }
}

TEST(AnimContent, AFaultyControllerRefusesTheSceneWithItsPlace) {
  // Each case pairs the animator's fields with a piece of the expected message. Where the fault
  // lies inside a definition, that piece often holds the path to it, such as /transitions/0/to for
  // the unknown state. The misspelt "lenght" is deliberate: an unknown field must be refused and
  // not skipped. The cases also cover values that do not fit their parameter, such as "greater" on
  // a bool or 1.5 against an int.
  const struct {
    const char* fields;
    const char* message;
  } cases[] = {
      {R"("controller": "../scenes/GamePlay")", "is not a controller name"},
      {R"("controller": "no_such_controller")", "no_such_controller.json: no such file"},
      {R"("speed": 1)", "an animator needs a \"controller\" or a \"definition\""},
      {R"("definition": {"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "Nowhere", "exit_time": 1}]})",
       "definition: /transitions/0/to: no state 'Nowhere'"},
      {R"("definition": {"parameters": [{"name": "P", "type": "bool"}], "states": [{"name": "A"}],
          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "greater"}]}]})",
       "/transitions/0/conditions/0/mode: mode 'greater' does not fit parameter 'P'"},
      {R"("definition": {"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "Missing", "mode": "true"}]}]})",
       "no parameter 'Missing'"},
      {R"("definition": {"parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}],
          "transitions": [{"from": "A", "to": "A", "conditions": [
            {"parameter": "P", "mode": "equals", "threshold": 1.5}]}]})",
       "an int parameter compares with a whole number"},
      {R"("definition": {"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
       "/transitions/0: a transition needs a condition or an exit time"},
      {R"("definition": {"states": [{"name": "A", "behaviours": ["NoSuchBehaviour"]}]})",
       "/states/0/behaviours/0: no state behaviour 'NoSuchBehaviour' is registered"},
      {R"("definition": {"states": [{"name": "A", "clip": "moonwalk"}]})", "no clip 'moonwalk'"},
      {R"("definition": {"states": [{"name": "A", "length": 0}]})", "a state's length is above 0"},
      {R"("definition": {"states": [{"name": "A", "lenght": 2}]})",
       "/states/0/lenght: unknown field"},
      {R"("definition": {"parameters": [{"name": "P", "type": "double"}], "states": [{"name": "A"}]})",
       "unknown parameter type 'double'"},
      {R"("definition": {"clip_sets": ["nope"], "states": [{"name": "A", "clip": "x"}]})",
       "/clip_sets/0:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // A new world for each case, so nothing from a refused scene reaches the next one.
    TestWorld tw;
    // The scene is the ordinary figure in all cases, so the animator's fields are the only thing
    // that can be at fault.
    const std::string error = tw.load_error(figure_scene(c.fields));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The message must also lead to the component in the scene: the figure is the first object and
    // the animator its first component, hence 0 and 0.
    EXPECT_NE(error.find("/objects/0/components/0"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace wh::test
