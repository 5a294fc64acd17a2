// The player's bindings in the store: a change works at once and after a
// restart, reset brings the defaults back, and a stored set that cannot be
// used falls back, input by input, to the defaults with one warning.
#include "flow/control_bindings.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"
#include "support/restartable_world.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 1.0f / 60.0f;

// The int form in which the store keeps a control, so that a test can write or check a slot
// directly.
int code(const char* control) {
  return Bindings::code_of(control_from_name(control));
}

// The fixture plays several runs of the game over one store: start() begins the next run, which
// reads what the last one flushed. The accessors look their system up through world_ at every
// call, so don't hold a reference from them across start().
class ControlBindingsTest : public RestartableWorld {
 public:
  void SetUp() override {
    RestartableWorld::SetUp();
    start();
  }
  // The system is asked for at once, though the result is dropped: the stored set has to be read,
  // and any warning logged, before a test looks at the keys or the log.
  void start() {
    restart();
    world_->system<ControlBindings>();
  }
  ControlBindings& bindings() { return world_->system<ControlBindings>(); }
  Input& input() { return world_->system<Input>(); }
  // An input is a name with a sign, one entry for each direction of an axis. value() throws on an
  // unknown pair, so a misspelt name fails the test.
  size_t action(const char* name, int sign = 1) {
    return bindings().bindings().find(name, sign).value();
  }
  std::string key_of(const char* name, int sign, BindingSlot slot) {
    return ControlBindings::store_key(bindings().bindings(), action(name, sign), slot);
  }
  // The key is held for one frame; what the named button reads then.
  bool button_with(Key k, const char* name) {
    // The press needs a step before it can be read, and the release needs its own, or the key
    // would still be down for the next call.
    input().feed_key(k, true);
    world_->step(DT);
    const bool held = input().get_button(name);
    input().feed_key(k, false);
    world_->step(DT);
    return held;
  }
  float axis_with(Key k, const char* name) {
    input().feed_key(k, true);
    world_->step(DT);
    // The raw value is a full 1 or -1 after a single frame, so the cases can compare it exactly.
    const float v = input().get_axis_raw(name);
    input().feed_key(k, false);
    world_->step(DT);
    return v;
  }
};

TEST_F(ControlBindingsTest, BothHabitsWorkOnAFreshStart) {
  EXPECT_TRUE(store().values().empty()) << "nothing stored until the player binds";
  struct Case {
    Key key;
    const char* name;
    float value;
  };
  // Letters and arrows are spread over both names of each axis: S is read through teachVert and
  // Down through Vertical, and both give -1.
  const Case cases[] = {{Key::W, "Vertical", 1},     {Key::S, "teachVert", -1},
                        {Key::A, "Horizontal", -1},  {Key::D, "teachHor", 1},
                        {Key::Up, "teachVert", 1},   {Key::Down, "Vertical", -1},
                        {Key::Left, "teachHor", -1}, {Key::Right, "Horizontal", 1}};
  for (const Case& c : cases) EXPECT_EQ(axis_with(c.key, c.name), c.value) << c.name;
  input().feed_mouse_motion({100, 100}, {-8, 0});
  world_->step(DT);
  EXPECT_LT(input().get_axis("Mouse X"), 0.0f) << "the mouse looks";
  EXPECT_TRUE(button_with(Key::Space, "Jump"));
  EXPECT_TRUE(button_with(Key::LeftShift, "Sprint"));
  EXPECT_TRUE(button_with(Key::RightShift, "Sprint"));
  EXPECT_TRUE(button_with(Key::LeftCtrl, "Fire"));
}

TEST_F(ControlBindingsTest, ABindingWorksAtOnceIsStoredAndSurvivesARestart) {
  // A taken control is not refused: R moves to Fire and Fire's F goes to Reload, so neither input
  // is left without a key.
  const auto r = bindings().bind(action("Fire"), BindingSlot::Key, *control_from_name("r"));
  ASSERT_TRUE(r.swapped) << "r was Reload's";
  EXPECT_TRUE(button_with(Key::R, "Fire"));
  EXPECT_FALSE(button_with(Key::R, "Reload"));
  EXPECT_TRUE(button_with(Key::F, "Reload")) << "Reload got Fire's old key";
  EXPECT_FALSE(store().has_pending()) << "flushed";

  start();
  EXPECT_TRUE(button_with(Key::R, "Fire"));
  EXPECT_TRUE(button_with(Key::F, "Reload"));
  EXPECT_FALSE(bindings().bindings().is_default());

  bindings().reset();
  EXPECT_TRUE(button_with(Key::F, "Fire"));
  // Only a restart tells a stored reset from one that changed just the bindings in memory.
  start();
  EXPECT_TRUE(bindings().bindings().is_default()) << "the reset was stored";
  EXPECT_TRUE(button_with(Key::R, "Reload"));
  EXPECT_EQ(store().get(key_of("Fire", 1, BindingSlot::Key)), code("f"));
}

// One way to spoil the stored set and what the next start makes of it; in_warning is a piece of
// the warning's text, not the whole.
struct BadCase {
  const char* what;
  std::function<void(ControlBindingsTest&)> spoil;
  const char* in_warning;
  std::vector<const char*> back_to_default;  // inputs whose custom binding is lost
};

// The stored set starts from two custom bindings (Jump on "g", Fire's pad
// button on "pad y") and is spoilt.
TEST_F(ControlBindingsTest, AStoredSetThatCannotBeUsedFallsBackInputByInput) {
  // An input falls back whole, not slot by slot: with only Jump's AltKey erased, its good Key "g"
  // is lost too and Space jumps again. The other inputs keep their custom bindings.
  const BadCase cases[] = {
      {"a slot missing",
       [](ControlBindingsTest& t) { t.store().erase(t.key_of("Jump", 1, BindingSlot::AltKey)); },
       "Jump (no AltKey)",
       {"Jump"}},
      {"a code of no control",
       [](ControlBindingsTest& t) { t.store().set(t.key_of("Jump", 1, BindingSlot::Key), 9999); },
       "Jump (Key 9999",
       {"Jump"}},
      {"a key in the gamepad slot",
       [](ControlBindingsTest& t) {
         t.store().set(t.key_of("Fire", 1, BindingSlot::Pad), code("g"));
       },
       "Fire (Pad",
       {"Fire"}},
      {"one control on two inputs",
       [](ControlBindingsTest& t) {
         // Jump already holds "g", so neither claim wins: Jump returns to Space and Reload to R.
         // Reload is not listed as lost because the checks below ask only about Jump and Fire.
         t.store().set(t.key_of("Reload", 1, BindingSlot::Key), code("g"));
       },
       "Jump and Reload (both on \"g\")",
       {"Jump"}},
      {"a key of no input",
       [](ControlBindingsTest& t) { t.store().set("Bindings.Dance.Positive.Key", code("g")); },
       "Bindings.Dance.Positive.Key",
       {}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The store outlives each case, so every one starts again from the defaults plus the same two
    // custom bindings.
    bindings().reset();
    bindings().bind(action("Jump"), BindingSlot::Key, *control_from_name("g"));
    bindings().bind(action("Fire"), BindingSlot::Pad, *control_from_name("pad y"));
    c.spoil(*this);
    // The spoilt values must be flushed before the restart, which reads the stored set.
    ASSERT_TRUE(store().flush());
    Log::start_capture();
    Log::clear_capture();
    start();
    int warnings = 0;
    for (const LogLine& l : Log::captured())
      if (l.level == LogLevel::Warning && l.text.find("input bindings") != std::string::npos) {
        ++warnings;
        EXPECT_NE(l.text.find(c.in_warning), std::string::npos) << l.text;
      }
    EXPECT_EQ(warnings, 1);
    // Names are compared as strings, since equal literals need not share an address.
    const auto lost = [&](const char* n) {
      return std::find_if(c.back_to_default.begin(), c.back_to_default.end(), [&](const char* x) {
               return std::string(x) == n;
             }) != c.back_to_default.end();
    };
    // G and Space are opposites here: binding "g" took Space's slot, so exactly one of them jumps.
    // For the unknown Dance key nothing is lost, and G still does.
    EXPECT_EQ(button_with(Key::G, "Jump"), !lost("Jump"));
    EXPECT_EQ(button_with(Key::Space, "Jump"), lost("Jump"));
    EXPECT_EQ(
        bindings().bindings().get(action("Fire"), BindingSlot::Pad) == control_from_name("pad y"),
        !lost("Fire"));
    EXPECT_EQ(button_with(Key::R, "Reload"), true) << "Reload's own key, in every case";
    EXPECT_FALSE(store().has("Bindings.Dance.Positive.Key"));

    // The corrected set was stored: the next start has nothing to say.
    Log::clear_capture();
    start();
    EXPECT_FALSE(Log::contains(LogLevel::Warning, "input bindings"));
  }
}

}  // namespace
}  // namespace wh::test
