// The player's bindings over the content's input map: the defaults are the
// map's own, binding a taken control swaps, reset brings the map back, and
// the bound map drives the named inputs through the real input service.
#include "platform/input/bindings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/input/input.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 1.0f / 60.0f;

// An unknown name fails the test but still returns control 0, because gtest's ASSERT macros cannot
// be used in a function that returns a value. Later failures may then just follow from this one.
Control ctl(const char* name) {
  const auto c = control_from_name(name);
  EXPECT_TRUE(c) << name;
  return c.value_or(0);
}

// Per input name: its positive and negative controls, in any order.
using Controls = std::map<std::string, std::pair<std::multiset<Control>, std::multiset<Control>>>;
// Entries that share a name are merged, so two entries with one key each equal a single entry with
// both. Multisets ignore the order but still count a control listed twice.
Controls controls_of(const InputMap& map) {
  Controls out;
  for (const InputEntry& e : map.entries()) {
    // The first entry of a name creates an empty pair here, so a name without any buttons or keys
    // still appears and takes part in the comparison.
    auto& [pos, neg] = out[e.name];
    pos.insert(e.positive.begin(), e.positive.end());
    neg.insert(e.negative.begin(), e.negative.end());
  }
  return out;
}

// No control is bound in two places.
void expect_each_control_once(const Bindings& b) {
  // insert reports false for a control already seen, in whichever action or slot that was. Empty
  // slots are skipped, as any number of them may be empty.
  std::set<Control> seen;
  for (size_t a = 0; a < b.actions().size(); ++a)
    for (const auto& c : b.slots(a))
      if (c) {
        EXPECT_TRUE(seen.insert(*c).second) << control_name(*c) << " bound twice";
      }
}

// gtest builds a new fixture for each test, so bindings changed in one do not reach the next. The
// members must keep this order: input comes from w, and b is built from input's map.
class BindingsTest : public ::testing::Test {
 protected:
  TestWorld w;
  Input& input = w->system<Input>();
  Bindings b{input.map()};

  // Sign 1 is the positive direction and -1 the negative. A failed lookup is reported and falls
  // back to action 0.
  size_t action(const char* name, int sign = 1) {
    const auto a = b.find(name, sign);
    EXPECT_TRUE(a) << name << " " << sign;
    return a.value_or(0);
  }
};

TEST_F(BindingsTest, DefaultsAreTheContentMapAndShareSteeringWithWalking) {
  EXPECT_EQ(controls_of(b.apply()), controls_of(input.map()))
      << "every default control of content/input.json has a slot";
  expect_each_control_once(b);
  EXPECT_TRUE(b.is_default());

  // Every name of the map can be bound.
  for (const InputEntry& e : input.map().entries()) EXPECT_TRUE(b.find(e.name, 1)) << e.name;
  // Equal indices mean one shared action: rebinding steering left also rebinds walking left, and
  // there is no second copy to keep in step.
  EXPECT_EQ(action("Horizontal", -1), action("teachHor", -1));
  EXPECT_EQ(action("Vertical", 1), action("teachVert", 1));
  EXPECT_NE(action("Mouse X", 1), action("Mouse Y", 1)) << "no keys by default, still apart";
  // The label carries the sign where an input has two directions. Jump has no negative one, so it
  // shows its bare name.
  EXPECT_EQ(b.label(action("Horizontal", -1)), "Horizontal -");
  EXPECT_EQ(b.label(action("Jump")), "Jump");
  EXPECT_FALSE(b.find("Jump", -1));

  // Both habits: the WASD keys in one slot, the arrows in the other.
  const size_t left = action("Horizontal", -1);
  // Compared as a set, so it does not matter here which of the two slots holds the arrow.
  const std::set<Control> keys = {*b.get(left, BindingSlot::Key),
                                  *b.get(left, BindingSlot::AltKey)};
  EXPECT_EQ(keys, (std::set<Control>{ctl("a"), ctl("left")}));
  EXPECT_EQ(b.get(action("Jump"), BindingSlot::Pad), ctl("pad a"));
}

// A row without swapped_name expects that no other slot changes. The two fields after it then go
// unread.
struct BindCase {
  const char* what;
  const char* name;
  int sign;
  BindingSlot slot;
  const char* control;
  bool changed;
  // The slot that held the control before and now holds this slot's old one.
  const char* swapped_name = nullptr;
  int swapped_sign = 1;
  BindingSlot swapped_slot = BindingSlot::Key;
};

TEST_F(BindingsTest, BindingTakesAFreeControlAndSwapsATakenOne) {
  const BindCase cases[] = {
      {"a free key", "Fire", 1, BindingSlot::Key, "g", true},
      {"another input's key", "Fire", 1, BindingSlot::Key, "r", true, "Reload", 1,
       BindingSlot::Key},
      {"the action's own other key", "Sprint", 1, BindingSlot::AltKey, "left shift", true, "Sprint",
       1, BindingSlot::Key},
      {"another input's pad button", "Fire", 1, BindingSlot::Pad, "pad a", true, "Jump", 1,
       BindingSlot::Pad},
      {"a mouse button in a key slot", "Fire", 1, BindingSlot::AltKey, "mouse 1", true},
      {"a steering key taken by walking too", "Jump", 1, BindingSlot::Key, "d", true, "Horizontal",
       1, BindingSlot::AltKey},
      {"a key where a pad button goes", "Fire", 1, BindingSlot::Pad, "g", false},
      {"a pad button where a key goes", "Fire", 1, BindingSlot::Key, "pad y", false},
      {"the control already there", "Reload", 1, BindingSlot::Key, "r", false},
  };
  for (const BindCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row starts from the defaults; otherwise a swap made by one row would change who holds
    // the controls in the next.
    b.reset();
    const size_t a = action(c.name, c.sign);
    // This slot's control and the holder of the new one must both be read before bind, which may
    // change them.
    const auto before = b.get(a, c.slot);
    const Control control = ctl(c.control);
    const auto holder = b.holder(control);
    const Bindings::Result r = b.bind(a, c.slot, control);
    EXPECT_EQ(r.changed, c.changed);
    expect_each_control_once(b);
    if (!c.changed) {
      // A refused or pointless binding must leave everything as it was, not clear the slot first.
      EXPECT_TRUE(b.is_default());
      continue;
    }
    EXPECT_EQ(b.get(a, c.slot), control);
    if (!c.swapped_name) {
      // No swap expected means that the control was free beforehand, which also checks the row
      // itself against the content map.
      EXPECT_FALSE(holder);
      EXPECT_FALSE(r.swapped);
      continue;
    }
    ASSERT_TRUE(r.swapped);
    EXPECT_EQ(r.swapped->action, action(c.swapped_name, c.swapped_sign));
    EXPECT_EQ(r.swapped->slot, c.swapped_slot);
    // Binding Fire to r, for example, must leave Reload's key slot with whatever Fire's held. If
    // this slot was empty, the other one ends up empty.
    EXPECT_EQ(r.swapped->now, before) << "the other slot gets what this one held";
    EXPECT_EQ(b.get(r.swapped->action, r.swapped->slot), before);
  }
}

TEST_F(BindingsTest, BoundMapDrivesTheNamedInputsAndResetRestoresTheDefaults) {
  b.bind(action("Horizontal", -1), BindingSlot::Key, ctl("j"));
  b.bind(action("Fire"), BindingSlot::Pad, ctl("pad a"));  // Jump gets Fire's old button
  b.bind(action("Mouse X", 1), BindingSlot::Key, ctl("e"));
  // Changes in b do not drive anything until the map built from them is handed to the input
  // service.
  input.set_map(b.apply());

  input.feed_key(Key::J, true);
  input.feed_gamepad_button(GamepadButton::RightShoulder, true);
  input.feed_key(Key::E, true);
  w.step(1, DT);
  EXPECT_EQ(input.get_axis_raw("Horizontal"), -1.0f);
  EXPECT_EQ(input.get_axis_raw("teachHor"), -1.0f) << "walking follows steering";
  EXPECT_TRUE(input.get_button("Jump"));
  EXPECT_FALSE(input.get_button("Fire"));
  EXPECT_EQ(input.get_axis("Mouse X"), 4.0f) << "a look key turns as fast as the full stick";
  // Letting go of J while pressing the old key tells the two apart: had the left arrow still been
  // bound, the axis would stay at -1.
  input.feed_key(Key::J, false);
  input.feed_key(Key::Left, true);
  w.step(1, DT);
  EXPECT_EQ(input.get_axis_raw("Horizontal"), 0.0f) << "J took the place of the left arrow";

  b.reset();
  EXPECT_TRUE(b.is_default());
  input.set_map(b.apply());
  // No key is fed after the reset. The left arrow and E are both still down, so the restored map
  // alone brings steering back and silences the look axis.
  w.step(1, DT);
  EXPECT_EQ(input.get_axis_raw("Horizontal"), -1.0f) << "the left arrow again";
  EXPECT_EQ(input.get_axis("Mouse X"), 0.0f);
}

TEST(BindingCodes, EveryControlRoundTripsAndOthersAreRefused) {
  std::optional<Control> out;
  // Collects the codes to show that no two controls share one; the round trip then shows that each
  // code leads back to its control.
  std::set<int> codes;
  for (Control c = 0; c < CONTROL_COUNT; ++c) {
    const int code = Bindings::code_of(c);
    EXPECT_TRUE(codes.insert(code).second);
    ASSERT_TRUE(Bindings::control_of_code(code, out));
    EXPECT_EQ(out, c);
  }
  EXPECT_EQ(Bindings::code_of(ctl("pad a")), 2000);
  // -1 is a valid code that stands for no control: the call succeeds and empties out, which still
  // held the last control from the loop.
  EXPECT_TRUE(Bindings::control_of_code(-1, out));
  EXPECT_FALSE(out);
  // These lie just outside the ranges in use: below -1, past the last key, before and after the
  // pointer buttons from 1000 and the pad buttons from 2000, and one far beyond them all.
  for (int bad : {-2, int(KEY_COUNT), 999, 1000 + int(POINTER_BUTTON_COUNT), 1999,
                  2000 + int(GAMEPAD_BUTTON_COUNT), 1 << 30})
    EXPECT_FALSE(Bindings::control_of_code(bad, out)) << bad;
}

}  // namespace
}  // namespace wh::test
