// The menus without a pointer: arrows and Tab move the focus over what a tap
// could reach, Return presses, and a tap hides the focus again.
#include <gtest/gtest.h>

#include "flow/level_selection.hpp"
#include "flow/menu_keyboard.hpp"
#include "menu_fixture.hpp"
#include "platform/core/world.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/slider.hpp"
#include "support/playable_content.hpp"

namespace wh::test {
namespace {

constexpr const char* FRAME = "FocusFrame";

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_run(w); }
  // Looked up afresh on each call, because entering another scene brings another Keyboard object.
  // The scene must be loaded first and have that root.
  MenuKeyboard& keys() { return *find_path(w.world(), "Keyboard")->get_component<MenuKeyboard>(); }
  // The name of the focused object; "" when nothing has focus.
  std::string focus() {
    const UiElement* e = keys().focused();
    return e ? e->object().name() : std::string();
  }
  // The frame hangs below the element in focus.
  std::string frame_around() {
    const Object* frame = keys().focusFrame.get();
    // A missing, inactive or unparented frame all read as "", the same answer focus() gives when
    // nothing is focused, so the tests can compare both alike.
    if (!frame || !frame->active_in_hierarchy() || !frame->parent()) return {};
    return frame->parent()->name();
  }

  TestWorld w{1, content_with_every_level_playable()};
};

TEST_F(Keyboard, ArrowsWalkTheMainMenuAndReturnPresses) {
  enter(w, "MainMenu");
  EXPECT_EQ(focus(), "");
  EXPECT_EQ(frame_around(), "");
  press_key(w, Key::Down);
  EXPECT_EQ(focus(), "Play") << "the first key focuses the designer's first choice";
  EXPECT_EQ(frame_around(), "Play");
  press_key(w, Key::Down);
  EXPECT_EQ(focus(), "Rate");
  press_key(w, Key::Left);
  EXPECT_EQ(focus(), "Settings");
  press_key(w, Key::Left);
  EXPECT_EQ(focus(), "Settings") << "nothing further left";
  press_key(w, Key::Up);
  EXPECT_EQ(focus(), "Play");
  // Repeats the route checked above, Play to Rate to Settings, so that Return lands on Settings
  // and opens its panel.
  press_key(w, Key::Down);
  press_key(w, Key::Left);
  press_key(w, Key::Return);
  w.run_for(0.5f);
  ASSERT_TRUE(active(w.world(), "Canvas/SettingsBg"));

  // Only the open panel can be reached now; its slider moves with the arrows.
  press_key(w, Key::Tab);
  EXPECT_EQ(focus(), "Done") << "nearest to where the focus was";
  press_key(w, Key::Up);
  press_key(w, Key::Up);
  ASSERT_EQ(focus(), "QualitySlider");
  // Taken from the focused object, so this is the very slider that the next key should move.
  Slider& slider = *keys().focused()->object().get_component<Slider>();
  press_key(w, Key::Right);
  EXPECT_EQ(slider.value, 1.0f);
  EXPECT_EQ(focus(), "QualitySlider") << "left and right work the slider";
  EXPECT_EQ(w->app().quality_level, 5);
  press_key(w, Key::Down);
  EXPECT_EQ(focus(), "SoundOnBtn");
  press_key(w, Key::Down);
  EXPECT_EQ(focus(), "More");
  press_key(w, Key::Left);
  EXPECT_EQ(focus(), "Done");
  press_key(w, Key::Tab);
  EXPECT_EQ(focus(), "QualitySlider") << "Tab goes round the panel's elements";
  // Three more Tabs from QualitySlider come back to Done, so the ring has four stops.
  press_key(w, Key::Tab);
  press_key(w, Key::Tab);
  press_key(w, Key::Tab);
  EXPECT_EQ(focus(), "Done");
  press_key(w, Key::Return);
  w.run_for(0.5f);
  EXPECT_FALSE(active(w.world(), "Canvas/SettingsBg"));

  // A tap takes the focus away.
  press_key(w, Key::Down);
  // Some focus must exist before the tap, or the empty checks after it would pass without the tap
  // having done anything.
  EXPECT_NE(focus(), "");
  ASSERT_TRUE(tap(w, "Canvas/Tagline"));
  EXPECT_EQ(focus(), "");
  EXPECT_EQ(frame_around(), "");
}

TEST_F(Keyboard, LevelSelectionCanBePlayedWithoutAPointer) {
  // Stored before the scene is entered, so the selection starts with two levels unlocked: Level1
  // and Level2 can take the focus, and a further Right from Level2 stays put.
  store_of(w.world()).set("levelUnlock", 2);
  enter(w, "LevelSelection");
  press_key(w, Key::Right);
  EXPECT_EQ(focus(), "Story");
  press_key(w, Key::Return);
  // Gives the story card time to go away before the next key, which then has to find a new element
  // because the focused one is gone.
  w.run_for(1.1f);
  press_key(w, Key::Down);
  EXPECT_EQ(focus(), "Level2") << "the story card is gone; the nearest tile takes the focus";
  press_key(w, Key::Left);
  EXPECT_EQ(focus(), "Level1");
  press_key(w, Key::Right);
  EXPECT_EQ(focus(), "Level2");
  press_key(w, Key::Right);
  EXPECT_EQ(focus(), "Level2") << "locked tiles cannot take the focus";
  press_key(w, Key::Return);
  // Return on the tile both stores the chosen level and leaves for the loading scene, within the
  // two frames that press_key steps.
  EXPECT_EQ(store_of(w.world()).get("level"), 2);
  EXPECT_EQ(w->scene_name(), "LoadingScene");
}

}  // namespace
}  // namespace wh::test
