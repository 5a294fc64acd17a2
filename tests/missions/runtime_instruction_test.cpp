/*
 * Drives the instruction panel through its whole course on a small scene: slide in, typing with a
 * click per letter, clearing and sliding out. The fixture loads the scene, keeps pointers to the
 * panel and its text line, and counts the time it steps, so that tests can compare the panel's
 * height and text at given moments. Times count from loading, and the tests print right after it.
 * Heights run from 255, hidden, to 0, shown.
 */
#include <gtest/gtest.h>

#include "missions/runtime_instruction.hpp"
#include "platform/audio/audio.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 0.01f;

// The JSON is joined from pieces, and both branches must close the component list themselves.
// Without sound the panel has neither a clip nor an AudioSource.
std::string panel(bool with_sound) {
  std::string s = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Instruction", "position": [0, 255, 0], "components": [
      {"type": "RuntimeInstruction", "messagetext": "Canvas/Instruction/Line")";
  s += with_sound ? R"(, "sound": "letter"}, {"type": "AudioSource", "playOnAwake": false}],)"
                  : "}],";
  s += R"("children": [{"name": "Line", "components": [{"type": "Text"}]}]}]}]})";
  return s;
}

class InstructionTest : public ::testing::Test {
 protected:
  void load(bool sound) {
    w.load(panel(sound));
    line = w.get("Line")->get_component<Text>();
    panel_obj = w.get("Instruction");
    ri = RuntimeInstruction::Instance;
    ASSERT_NE(ri, nullptr);
  }
  // Takes an absolute time since loading, not a duration, so a time already passed steps nothing.
  // The 1e-4 absorbs the rounding of the summed float steps, which could otherwise add a frame.
  void at(float t) {
    while (elapsed + 1e-4f < t) {
      w.step(1, DT);
      elapsed += DT;
    }
  }
  float y() const { return panel_obj->node().local_position().y; }

  TestWorld w;
  Text* line = nullptr;
  Object* panel_obj = nullptr;
  RuntimeInstruction* ri = nullptr;
  // Advanced by at() alone; frames stepped directly through the world are not counted, so a test
  // should not go back to at() after them.
  float elapsed = 0;
};

TEST_F(InstructionTest, SlidesInTypesEachLetterAfterAPauseAndClears) {
  load(true);
  ri->letterPause = 0.2f;
  ri->PrintInstruction("Go!", 5);
  EXPECT_EQ(line->text, "");
  at(0.5f);
  EXPECT_GT(y(), 0.0f);
  EXPECT_LT(y(), 255.0f);
  at(1.0f + DT);
  EXPECT_FLOAT_EQ(y(), 0.0f);
  EXPECT_EQ(line->text, "G") << "the first letter shows the moment the panel arrives";
  // Each further letter one frame plus 0.2 s later.
  at(1.0f + 0.2f + 3 * DT);
  EXPECT_EQ(line->text, "Go");
  at(1.0f + 0.4f + 5 * DT);
  EXPECT_EQ(line->text, "Go!");
  auto& audio = w->system<Audio>();
  EXPECT_EQ(audio.plays_of(*ri->audio.get()).size(), 3u) << "one click a letter";
  // The reset is due at 1 s of sliding plus the 5 s asked for; the panel then needs another second
  // to leave, hence 7 s below.
  at(6.0f + 2 * DT);
  EXPECT_EQ(line->text, "");
  at(7.0f + 3 * DT);
  EXPECT_FLOAT_EQ(y(), 255.0f);
}

// Letters beyond ASCII take several bytes; each shows whole, in one step, with one click.
TEST_F(InstructionTest, TypesWholeCharactersNeverHalfOfOne) {
  load(true);
  ri->letterPause = 0.1f;
  const std::string message = "Zoo \u00e9l\u00e9phant \u2192 \U0001F418!";
  ri->PrintInstruction(message, 20);
  std::vector<std::string> shown;
  // The limit of 400 frames, 4 s, only stops a message that fails to finish: 1 s of sliding and 16
  // pauses of about 0.11 s need less than 3 s.
  for (int i = 0; i < 400 && line->text != message; ++i) {
    w.step(1, DT);
    // Records a text only when it differs from the last one, so a half-typed character would
    // appear as an extra entry and break the comparison.
    if (!line->text.empty() && (shown.empty() || shown.back() != line->text))
      shown.push_back(line->text);
  }
  ASSERT_EQ(line->text, message);
  const std::vector<std::string> expected = {"Z",
                                             "Zo",
                                             "Zoo",
                                             "Zoo ",
                                             "Zoo \u00e9",
                                             "Zoo \u00e9l",
                                             "Zoo \u00e9l\u00e9",
                                             "Zoo \u00e9l\u00e9p",
                                             "Zoo \u00e9l\u00e9ph",
                                             "Zoo \u00e9l\u00e9pha",
                                             "Zoo \u00e9l\u00e9phan",
                                             "Zoo \u00e9l\u00e9phant",
                                             "Zoo \u00e9l\u00e9phant ",
                                             "Zoo \u00e9l\u00e9phant \u2192",
                                             "Zoo \u00e9l\u00e9phant \u2192 ",
                                             "Zoo \u00e9l\u00e9phant \u2192 \U0001F418",
                                             message};
  EXPECT_EQ(shown, expected);
  // 17 characters make 17 clicks, although the message has 24 bytes in UTF-8: the accented letters
  // take two each, the arrow three and the emoji four.
  EXPECT_EQ(w->system<Audio>().plays_of(*ri->audio.get()).size(), expected.size());
}

TEST_F(InstructionTest, EmptyTextSlidesInAndOutSilently) {
  load(false);
  ri->PrintInstruction("", 2);
  at(1.0f + DT);
  EXPECT_FLOAT_EQ(y(), 0.0f);
  EXPECT_EQ(line->text, "");
  // The slide in takes 1 s and the text stays 2 s, so the panel starts to leave at 3 s and is gone
  // at 4 s.
  at(3.0f + 2 * DT);
  at(4.0f + 3 * DT);
  EXPECT_FLOAT_EQ(y(), 255.0f);
  EXPECT_TRUE(w->system<Audio>().plays().empty());
}

TEST_F(InstructionTest, ASecondPrintClearsAtOnceAndTheFirstResetStillComes) {
  load(false);
  ri->letterPause = 0.05f;
  ri->PrintInstruction("first", 4);  // reset due at 1 + 4 = 5 s
  at(2.0f);
  EXPECT_EQ(line->text, "first");
  // Its own reset would be due at 2 + 1 + 10 = 13 s, so the clearing seen at 5 s can only come
  // from the first call.
  ri->PrintInstruction("second", 10);
  EXPECT_EQ(line->text, "") << "cleared at once";
  at(2.5f);
  EXPECT_FLOAT_EQ(y(), 0.0f) << "the panel stays shown";
  EXPECT_EQ(line->text, "");
  at(3.0f + 2 * DT);
  EXPECT_EQ(line->text.substr(0, 1), "s") << "typed a second later";
  at(4.5f);
  EXPECT_EQ(line->text, "second");
  at(5.0f + 2 * DT);
  EXPECT_EQ(line->text, "") << "the first call's reset takes the second line away";
}

TEST_F(InstructionTest, PauseHoldsTheTyping) {
  load(false);
  ri->PrintInstruction("abcdef", 20);
  at(1.0f + DT);
  const std::string shown = line->text;
  w->clock().set_time_scale(0);
  // 200 steps of 0.01 s are 2 s of real time in which game time stands still.
  w.step(200, DT);
  EXPECT_EQ(line->text, shown);
}

}  // namespace
}  // namespace wh::test
