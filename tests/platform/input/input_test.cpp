// The input service: the content's map, keys into named axes, per-frame
// edges, the scripted source and the pointer stream.
#include "platform/input/input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/services/ad_stage.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Feeds raw SDL events, direct device calls and scripted values into the input service of a test
// world, then reads back axes, buttons and pointers. Input is queued when fed and becomes visible
// when the world steps, so the tests feed, step and then assert. Edges such as "went down" last
// one frame, which makes the number of steps between a feed and a check part of what is tested.
// The last test also uses the ad stage, which mutes the same sources while an overlay is open.
constexpr float DT = 1.0f / 60.0f;

// Fields not set here stay zero, including SDL's repeat flag. A second "down" built this way can
// therefore be recognised as a repeat only from the key already being held.
SDL_Event key_event(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  TestWorld w;
  // Bound from w, so it must stay declared after it: members are initialised in declaration order.
  Input& input = w->system<Input>();

  void key(SDL_Keycode k, bool down) {
    SDL_Event e = key_event(k, down);
    input.handle_sdl_event(&e);
  }
};

TEST_F(InputTest, ContentMapHasEveryNameTheGameReads) {
  for (const char* name : {"Horizontal", "Vertical", "teachHor", "teachVert", "Mouse X", "Mouse Y",
                           "Jump", "Sprint", "Toggle Walk", "Fire", "Reload", "Slow Motion"})
    EXPECT_TRUE(input.has_name(name)) << name;
  EXPECT_FALSE(Log::contains(LogLevel::Error, "input"));
}

struct KeyCase {
  SDL_Keycode key;
  const char* axis;
  float value;
};

TEST_F(InputTest, KeysGiveTheMappedAxis) {
  const KeyCase cases[] = {
      {SDLK_d, "Horizontal", 1},     {SDLK_RIGHT, "Horizontal", 1}, {SDLK_a, "Horizontal", -1},
      {SDLK_LEFT, "Horizontal", -1}, {SDLK_w, "Vertical", 1},       {SDLK_DOWN, "Vertical", -1},
      {SDLK_UP, "teachVert", 1},     {SDLK_a, "teachHor", -1},      {SDLK_SPACE, "Jump", 1},
  };
  // All cases share one world, and several drive the same axis, such as D and Right. Each pass
  // therefore has to end with the key up and the axis back at 0, or the next one would start from
  // a leftover value.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.axis);
    key(c.key, true);
    w.step(1, DT);
    EXPECT_EQ(input.get_axis_raw(c.axis), c.value);
    // The smoothed axis ramps toward the key's value and reaches it.
    const float first = input.get_axis(c.axis);
    // Multiplying by the expected value checks the sign for both directions: for A the axis is
    // negative and the value is -1, so the product is positive.
    EXPECT_GT(first * c.value, 0.0f);
    w.run_for(0.5f, DT);
    EXPECT_FLOAT_EQ(input.get_axis(c.axis), c.value);
    key(c.key, false);
    // The smoothed axis ramps back down after the release, and it has to land on exactly 0 rather
    // than hover around it.
    w.run_for(0.5f, DT);
    EXPECT_EQ(input.get_axis_raw(c.axis), 0.0f);
    EXPECT_EQ(input.get_axis(c.axis), 0.0f);
  }
}

TEST_F(InputTest, AxisRampsAtSensitivityAndSnapsOnReversal) {
  key(SDLK_d, true);
  // The time is kept short enough to stay below the limit of 1, so the result shows the rate and
  // not the clamp.
  w.step(6, 0.05f);  // 0.3 s at 3 units per second
  EXPECT_NEAR(input.get_axis("Horizontal"), 0.9f, 1e-4);
  key(SDLK_d, false);
  key(SDLK_a, true);
  // The release of D and the press of A arrive in the same frame. One step of 0.05 s at 3 units
  // per second gives -0.15; without the snap the axis would read 0.9 - 0.15 = 0.75.
  w.step(1, 0.05f);
  // Snap: the reversal starts from 0, not from 0.9.
  EXPECT_NEAR(input.get_axis("Horizontal"), -0.15f, 1e-4);
  // Both directions held cancel out.
  key(SDLK_d, true);
  w.step(1, 0.05f);
  EXPECT_EQ(input.get_axis_raw("Horizontal"), 0.0f);
}

// Records what the game code sees in each fixed step and update of a frame.
struct EdgeProbe : Component {
  WH_COMPONENT(EdgeProbe)
 public:
  // One entry is added per call, so the length of fixed_downs also tells how many fixed steps a
  // frame ran.
  std::vector<int> fixed_downs, update_downs;
  void fixed_update() override {
    fixed_downs.push_back(world().system<Input>().get_button_down("Jump"));
  }
  void update() override {
    update_downs.push_back(world().system<Input>().get_button_down("Jump"));
  }
};
WH_REGISTER_COMPONENT(EdgeProbe)

TEST_F(InputTest, WentDownHoldsForTheWholeFrameOnly) {
  auto* probe = w->create_object("probe")->add_component<EdgeProbe>();
  w.step(1, 0.04f);
  // Drops the fixed steps of the warm-up frame, so that the list compared below holds just those
  // of the frame with the press. update_downs is not cleared, which is why its last entry is read.
  probe->fixed_downs.clear();
  key(SDLK_SPACE, true);
  key(SDLK_SPACE, true);  // key repeat is not a new press
  w.step(1, 0.05f);       // two fixed steps in this frame
  EXPECT_TRUE(input.get_button("Jump"));
  EXPECT_TRUE(input.get_key_down(Key::Space));
  // Compares count and values together: both fixed steps see the press, so reading the edge in one
  // step does not use it up for the next step or for the update.
  EXPECT_EQ(probe->fixed_downs, (std::vector<int>{1, 1}));
  EXPECT_EQ(probe->update_downs.back(), 1);
  w.step(1, 0.05f);
  EXPECT_TRUE(input.get_button("Jump"));
  EXPECT_FALSE(input.get_button_down("Jump"));
  EXPECT_EQ(probe->update_downs.back(), 0);
  key(SDLK_SPACE, false);
  w.step(1, DT);
  EXPECT_TRUE(input.get_button_up("Jump"));
  EXPECT_FALSE(input.get_button("Jump"));
  w.step(1, DT);
  EXPECT_FALSE(input.get_button_up("Jump"));
}

TEST_F(InputTest, TapBetweenTwoFramesStillGoesDown) {
  key(SDLK_ESCAPE, true);
  key(SDLK_ESCAPE, false);
  // Both events fall into one frame, so the key is up before and after it. Comparing the held
  // state from frame to frame would miss the tap; both edges have to be kept from the events
  // themselves.
  w.step(1, DT);
  EXPECT_TRUE(input.get_key_down(Key::Escape));
  EXPECT_TRUE(input.get_key_up(Key::Escape));
  EXPECT_FALSE(input.get_key(Key::Escape));
  w.step(1, DT);
  EXPECT_FALSE(input.get_key_down(Key::Escape));
}

TEST_F(InputTest, EventsWaitForTheNextFrame) {
  w.step(1, DT);
  key(SDLK_q, true);
  EXPECT_FALSE(input.get_key(Key::Q));  // the frame already under way keeps what it saw
  w.step(1, DT);
  EXPECT_TRUE(input.get_key(Key::Q));
  // The back key of an Android device arrives as this key code and is read by the game as Escape.
  SDL_Event back = key_event(SDLK_AC_BACK, true);
  input.handle_sdl_event(&back);
  w.step(1, DT);
  EXPECT_TRUE(input.get_key_down(Key::Escape));
}

TEST_F(InputTest, FocusLossReleasesHeldKeys) {
  key(SDLK_e, true);
  w.step(1, DT);
  ASSERT_TRUE(input.get_key(Key::E));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up event is sent for E. The focus event alone has to end the hold, and it still
  // produces an up edge, so code waiting for the release gets to run.
  input.handle_sdl_event(&e);
  w.step(1, DT);
  EXPECT_FALSE(input.get_key(Key::E));
  EXPECT_TRUE(input.get_key_up(Key::E));
}

TEST_F(InputTest, ScriptedSourceSetsAxesAndButtons) {
  ScriptedInput& s = input.script();
  s.set_axis("Horizontal", -0.4f);
  s.set_axis("Autopilot Only", 0.7f);  // names outside the map work for scripts
  // A scripted axis is not smoothed: the full -0.4 is there after one frame, in the raw and the
  // smoothed reading alike. It stays set until changed or cleared.
  w.step(1, DT);
  EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), -0.4f);
  EXPECT_FLOAT_EQ(input.get_axis_raw("Horizontal"), -0.4f);
  EXPECT_FLOAT_EQ(input.get_axis("Autopilot Only"), 0.7f);
  // Beside a device the larger magnitude wins.
  key(SDLK_d, true);
  // The comparison is made separately for each reading. Raw, the key's 1 beats 0.4; smoothed, the
  // key has reached 3 / 60 = 0.05 and the script's -0.4 wins.
  w.step(1, DT);
  EXPECT_FLOAT_EQ(input.get_axis_raw("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), -0.4f);  // the keys have only ramped to 0.05

  // A scripted press is a tap of one frame: down in the next frame and up in the one after, with
  // no release call.
  s.press("Fire");
  EXPECT_FALSE(input.get_button_down("Fire"));
  w.step(1, DT);
  EXPECT_TRUE(input.get_button_down("Fire"));
  EXPECT_TRUE(input.get_button("Fire"));
  w.step(1, DT);
  EXPECT_FALSE(input.get_button("Fire"));
  EXPECT_TRUE(input.get_button_up("Fire"));

  // Unlike press, set_button holds until it is cleared. Three frames are run so that the down edge
  // has passed while the button is still held.
  s.set_button("Sprint", true);
  w.step(3, DT);
  EXPECT_TRUE(input.get_button("Sprint"));
  EXPECT_FALSE(input.get_button_down("Sprint"));
  s.clear();
  w.step(1, DT);
  EXPECT_FALSE(input.get_button("Sprint"));
  // D has been held for 7 frames by now (1 + 1 + 1 + 3 + 1), and its ramp kept running beneath the
  // scripted value: 7 * 3 / 60 = 0.35.
  EXPECT_NEAR(input.get_axis("Horizontal"), 7 * 3 * DT, 1e-4);  // only the held key is left
}

TEST_F(InputTest, MouseMovementIsPerFrameAndScaled) {
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 110;
  m.motion.y = 40;
  m.motion.xrel = 8;
  m.motion.yrel = 4;
  input.handle_sdl_event(&m);
  input.handle_sdl_event(&m);  // two motions in one frame add up
  w.step(1, DT);
  // The relative movements are summed, 8 + 8 = 16, and scaled to 4. The pointer position below
  // comes from the absolute coordinates and is not summed.
  EXPECT_FLOAT_EQ(input.get_axis("Mouse X"), 16 * 0.25f);
  EXPECT_FLOAT_EQ(input.get_axis("Mouse Y"), -8 * 0.25f);  // screen y grows downwards
  EXPECT_EQ(input.pointer_position(), Vec2(110, 40));
  w.step(1, DT);
  EXPECT_EQ(input.get_axis("Mouse X"), 0.0f);
}

TEST_F(InputTest, GamepadAxesHaveDeadZoneAndInversion) {
  input.feed_gamepad_axis(AnalogAxis::PadLeftY, -1.0f);  // stick pushed up
  input.feed_gamepad_axis(AnalogAxis::PadLeftX, 0.1f);   // resting drift
  w.step(1, DT);
  EXPECT_FLOAT_EQ(input.get_axis("Vertical"), 1.0f);
  EXPECT_EQ(input.get_axis("Horizontal"), 0.0f);
  // The dead zone that fits these numbers is 0.19: (0.595 - 0.19) / (1 - 0.19) = 0.5. The 0.1 fed
  // earlier lies inside it and reads 0.
  input.feed_gamepad_axis(AnalogAxis::PadLeftX, -0.595f);
  input.feed_gamepad_button(GamepadButton::A, true);
  w.step(1, DT);
  EXPECT_NEAR(input.get_axis("Horizontal"), -0.5f, 1e-4);  // rescaled past the dead zone
  EXPECT_TRUE(input.get_button_down("Jump"));

  // The same through SDL's controller events.
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
  // The top of SDL's signed 16-bit range, so the stick is fully to the right. "Mouse X" is not
  // limited to 1 and reads 4 for it.
  e.caxis.value = 32767;
  input.handle_sdl_event(&e);
  // SDL_Event is a union, so it is cleared before reuse to keep axis data out of the button event.
  e = SDL_Event{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_X;
  input.handle_sdl_event(&e);
  w.step(1, DT);
  EXPECT_FLOAT_EQ(input.get_axis("Mouse X"), 4.0f);
  EXPECT_TRUE(input.get_button_down("Reload"));
}

TEST_F(InputTest, UnknownNameReadsZeroAndIsLoggedOnce) {
  w.step(1, DT);
  EXPECT_EQ(input.get_axis("Nitro"), 0.0f);
  EXPECT_FALSE(input.get_button_down("Nitro"));
  // The axis read and the button read above share one record of reported names, so two failed
  // lookups leave one entry.
  EXPECT_EQ(Log::count("\"Nitro\""), 1);
}

TEST_F(InputTest, PointerEventsCarryMouseAndTouches) {
  input.feed_mouse_button(PointerButton::Primary, true, {10, 20});
  input.feed_touch(77, PointerPhase::Down, {300, 400});
  input.feed_touch(78, PointerPhase::Down, {500, 400});
  w.step(1, DT);
  ASSERT_EQ(input.pointer_events().size(), 3u);
  // Fingers get small ids counted from 1 in place of the device's own 77 and 78, and the mouse
  // keeps a fixed id of its own.
  EXPECT_EQ(input.pointer_events()[0].pointer, Input::MOUSE_POINTER);
  EXPECT_EQ(input.pointer_events()[1].pointer, 1);
  EXPECT_EQ(input.pointer_events()[2].pointer, 2);
  EXPECT_TRUE(input.get_pointer_button_down(PointerButton::Primary));
  EXPECT_EQ(input.pointers().size(), 3u);

  input.feed_mouse_button(PointerButton::Primary, false, {10, 20});
  input.feed_touch(77, PointerPhase::Move, {310, 390});
  input.feed_touch(77, PointerPhase::Up, {310, 390});
  w.step(1, DT);
  // A finger is still down, so the primary button is still held.
  EXPECT_TRUE(input.get_pointer_button(PointerButton::Primary));
  // A lifted finger stays in the list for the frame of its release, no longer held but with that
  // frame's movement: from (300, 400) to (310, 390) is (10, -10).
  const Pointer& lifted = input.pointers()[1];
  EXPECT_EQ(lifted.id, 1);
  EXPECT_FALSE(lifted.held);
  EXPECT_EQ(lifted.delta, Vec2(10, -10));

  input.feed_touch(90, PointerPhase::Down, {0, 0});  // reuses the free id 1
  input.feed_touch(78, PointerPhase::Up, {500, 400});
  w.step(1, DT);
  EXPECT_EQ(input.pointer_events()[0].pointer, 1);
  // This is the last contact, so the primary button goes up with it. The stray finger in the next
  // line must add no event, which leaves a single one.
  input.feed_touch(90, PointerPhase::Up, {0, 0});
  input.feed_touch(1234, PointerPhase::Move, {0, 0});  // never went down: ignored
  w.step(1, DT);
  EXPECT_EQ(input.pointer_events().size(), 1u);
  EXPECT_FALSE(input.get_pointer_button(PointerButton::Primary));
  EXPECT_TRUE(input.get_pointer_button_up(PointerButton::Primary));
}

// Everything a player can press, fed before the ad comes up or while it is up.
void press_everything(Input& input) {
  input.feed_key(Key::Escape, true);
  input.feed_key(Key::D, true);
  input.feed_gamepad_button(GamepadButton::Start, true);
  input.feed_gamepad_button(GamepadButton::A, true);
  input.feed_gamepad_axis(AnalogAxis::PadLeftY, -1.0f);
  // Mouse movement and the scripted press below last one frame, so heard() gives the full list
  // only directly after the first step.
  input.feed_mouse_motion({300, 200}, {12, 5});
  input.feed_mouse_button(PointerButton::Secondary, true, {300, 200});
  input.script().set_axis("Horizontal", 1.0f);
  input.script().press("Fire");
}

// Mouse movement has no counterpart here because it fades by itself.
void release_everything(Input& input) {
  input.feed_key(Key::Escape, false);
  input.feed_key(Key::D, false);
  input.feed_gamepad_button(GamepadButton::Start, false);
  input.feed_gamepad_button(GamepadButton::A, false);
  input.feed_gamepad_axis(AnalogAxis::PadLeftY, 0.0f);
  input.feed_mouse_button(PointerButton::Secondary, false, {300, 200});
  input.script().clear();
}

// What the game would hear of press_everything, one entry per source.
std::vector<std::string> heard(const Input& input) {
  // Edges and held states are both asked for, since muting one and leaking the other would still
  // reach the game. The order of the checks is the order of the expected list.
  std::vector<std::string> out;
  if (input.get_key_down(Key::Escape)) out.emplace_back("Escape down");
  if (input.get_key(Key::D)) out.emplace_back("D held");
  if (input.get_gamepad_button_down(GamepadButton::Start)) out.emplace_back("Start down");
  if (input.get_gamepad_button(GamepadButton::Start)) out.emplace_back("Start held");
  if (input.get_button_down("Jump")) out.emplace_back("Jump down");
  if (input.get_button("Fire")) out.emplace_back("Fire held");
  if (input.get_axis_raw("Vertical") != 0) out.emplace_back("Vertical");
  if (input.get_axis_raw("Horizontal") != 0) out.emplace_back("Horizontal");
  if (input.get_axis("Mouse X") != 0) out.emplace_back("Mouse X");
  if (input.get_pointer_button(PointerButton::Secondary)) out.emplace_back("right button held");
  return out;
}

TEST_F(InputTest, WhileAFullScreenAdIsUpTheGameHearsNoInput) {
  const std::vector<std::string> everything{
      "Escape down", "D held",   "Start down", "Start held", "Jump down",
      "Fire held",   "Vertical", "Horizontal", "Mouse X",    "right button held"};
  press_everything(input);
  w.step(1, DT);
  // Without this baseline, an empty list during the ad could just mean that the presses never
  // worked.
  ASSERT_EQ(heard(input), everything) << "every source reaches the game without an ad";
  release_everything(input);
  w.step(2, DT);

  AdStage& stage = w->system<AdStage>();
  ASSERT_TRUE(stage.open_overlay(OverlayModel{}, {}));
  // Held from before the ad, and pressed anew while it is up: neither reaches the game.
  press_everything(input);
  w.step(1, DT);
  EXPECT_EQ(heard(input), std::vector<std::string>{});
  // Keeps everything held for many more frames, to show that the muting lasts and does not just
  // swallow the first frame's edges.
  w.run_for(2.1f, DT);
  EXPECT_EQ(heard(input), std::vector<std::string>{});

  ASSERT_TRUE(stage.press_close());
  // Everything has to go up before it is pressed again: "Escape down" and "Jump down" are edges,
  // and a key that is still held gives no new one.
  release_everything(input);
  w.step(2, DT);
  press_everything(input);
  w.step(1, DT);
  EXPECT_EQ(heard(input), everything) << "input is back once the ad is closed";
}

}  // namespace
}  // namespace wh::test
