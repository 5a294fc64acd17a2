// Reading the input map: what a good entry gives, and one clear message for a bad file.
#include "platform/input/input_map.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace wh::test {
namespace {

TEST(InputMap, ReadsButtonAndAnalogEntries) {
  InputMap map;
  std::string error;
  // Both entries use the name Steer, so find must give a list of two: one driven by keys and
  // buttons, the other by a stick. The word "map" is the source name put in front of errors.
  ASSERT_TRUE(InputMap::parse(R"({"axes": [
      {"name": "Steer", "negative": ["a"], "positive": ["d", "pad dpad right", "mouse 1"],
       "sensitivity": 2, "gravity": 5, "snap": true},
      {"name": "Steer", "axis": "pad left x", "dead": 0.25, "invert": true}]})",
                              "map", map, &error))
      << error;
  const auto* steer = map.find("Steer");
  ASSERT_TRUE(steer);
  ASSERT_EQ(steer->size(), 2u);
  // Entries keep the order of the file, which lets the test tell the two apart by index.
  const InputEntry& keys = map.entries()[0];
  EXPECT_EQ(keys.negative, std::vector<Control>{control_of(Key::A)});
  // One list may mix keys, pad buttons and mouse buttons, and its order is kept too. "mouse 1" is
  // the secondary button.
  EXPECT_EQ(keys.positive,
            (std::vector<Control>{control_of(Key::D), control_of(GamepadButton::DpadRight),
                                  control_of(PointerButton::Secondary)}));
  EXPECT_EQ(keys.sensitivity, 2);
  EXPECT_EQ(keys.gravity, 5);
  EXPECT_TRUE(keys.snap);
  const InputEntry& pad = map.entries()[1];
  EXPECT_EQ(pad.axis, AnalogAxis::PadLeftX);
  EXPECT_EQ(pad.sensitivity, 1);  // analog entries default to the plain device value
  EXPECT_EQ(pad.dead, 0.25f);
  EXPECT_TRUE(pad.invert);
  EXPECT_EQ(map.find("Nothing"), nullptr);
}

// The message is the start of the error: the source name, a pointer to the faulty value and the
// problem.
struct BadMap {
  const char* text;
  const char* message;
};

TEST(InputMap, RefusesBadMapsWithPointerAndProblem) {
  // An entry has to choose between an axis and controls, so having both and having neither give
  // the same message. Misspelled fields such as "gravty" are refused, since ignoring one would
  // quietly leave the default in force.
  const BadMap cases[] = {
      {R"({"axes": [{"name": "X", "positive": ["spacebar"]}]})",
       "map: /axes/0/positive/0: unknown control \"spacebar\""},
      {R"({"axes": [{"name": "X", "axis": "pad middle"}]})", "map: /axes/0/axis: unknown axis"},
      {R"({"axes": [{"name": "X", "axis": "mouse x", "positive": ["a"]}]})",
       "map: /axes/0: an entry has either"},
      {R"({"axes": [{"name": "X"}]})", "map: /axes/0: an entry has either"},
      {R"({"axes": [{"positive": ["a"]}]})", "map: /axes/0/name: every entry needs a name"},
      {R"({"axes": [{"name": "X", "positive": ["a"], "gravty": 3}]})",
       "map: /axes/0/gravty: unknown field"},
      {R"({"axes": [{"name": "X", "positive": ["a"], "gravity": -1}]})",
       "map: /axes/0/gravity: must not be negative"},
      {R"({"axes": [{"name": "X", "positive": "a"}]})", "map: /axes/0/positive: expected a list"},
      {R"({"buttons": []})", "map: /buttons: unknown field"},
      {R"({"axes": [)", "map: /: not valid JSON"},
      {R"({"axes": [{"name": "X", "positive": ["a"], "gravity": 1e999}]})",
       "map: /axes/0/gravity: the number 1e999 is out of range"},
      {R"({"axes": [{"name": "X", "positive": ["a"], "gravity": 1e39}]})",
       "map: /axes/0/gravity: expected a number within the range of a float"},
  };
  for (const BadMap& c : cases) {
    InputMap map;
    // The target map already has an entry, so the last check can tell whether a failed parse
    // cleared or partly overwrote it.
    InputEntry kept;
    kept.name = "kept";
    map.add(kept);
    std::string error;
    EXPECT_FALSE(InputMap::parse(c.text, "map", map, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_TRUE(map.find("kept")) << "a refused map leaves the old one";
  }
}

TEST(InputMap, MissingOrBadMapFileIsLoggedAndNamesReadZero) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "wildhaul-input-map-XXXXXX").string();
  // mkdtemp writes the final name into the string's own buffer, so the path must be taken from
  // pattern after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  // One misspelled control is enough to refuse the whole file, which leaves Jump without any
  // entry.
  std::ofstream(dir / "input.json") << R"({"axes": [{"name": "Jump", "positive": ["spcae"]}]})";
  Log::start_capture();
  Log::clear_capture();
  {
    // The inner scope destroys this World before its file is removed and a second one is built.
    WorldConfig config;
    config.content_dir = dir;
    config.data_dir = dir;
    World world(config);
    Input& input = world.system<Input>();
    EXPECT_TRUE(Log::contains(LogLevel::Error, "input.json: /axes/0/positive/0: unknown control"));
    // The same key is read both ways: Jump has no binding and reads as not pressed, while the key
    // itself still registers.
    input.feed_key(Key::Space, true);
    world.step(1.0f / 60);
    EXPECT_FALSE(input.get_button("Jump"));
    EXPECT_TRUE(input.get_key(Key::Space));  // keys work without a map
  }
  std::filesystem::remove(dir / "input.json");
  // Forgets the first World's errors, so the next check sees just what the second one logs.
  Log::clear_capture();
  {
    WorldConfig config;
    config.content_dir = dir;
    World world(config);
    // The returned service is not used; this half checks only what ends up in the log when the
    // file is gone.
    world.system<Input>();
    EXPECT_TRUE(Log::contains(LogLevel::Error, "input.json: cannot be read"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wh::test
