// Animator parameters: one hash for names, by-name and by-hash access agree,
// content defaults, and wrong names or types reported once.
#include "anim_fixture.hpp"
#include "platform/core/log.hpp"

namespace wh::test {
namespace {

// FNV-1a 32-bit reference values, read as signed ints.
static_assert(Animator::string_to_hash("") == int(2166136261u));
// The reference value is above INT_MAX, so as an int the hash is negative. Code that holds a hash
// must not take a negative value to mean "none".
static_assert(Animator::string_to_hash("a") == int(0xe40c292cu));
static_assert(Animator::string_to_hash("foobar") == int(0xbf9cf968u));

// The defaults given here differ from false and zero, so one that was dropped on loading would
// show in the test below.
constexpr const char* PARAMS = R"({
  "parameters": [
    {"name": "IsGrounded", "type": "bool", "default": true},
    {"name": "HorizontalSpeed", "type": "float", "default": 1.5},
    {"name": "Gear", "type": "int", "default": 2},
    {"name": "Jump", "type": "trigger"}],
  "states": [{"name": "Idle"}]})";

class ParametersTest : public AnimTest {};

TEST_F(ParametersTest, DefaultsComeFromTheController) {
  Animator& a = load_definition(PARAMS);
  EXPECT_TRUE(a.get_bool("IsGrounded"));
  EXPECT_FLOAT_EQ(a.get_float("HorizontalSpeed"), 1.5f);
  EXPECT_EQ(a.get_integer("Gear"), 2);
  EXPECT_TRUE(a.has_parameter(Animator::string_to_hash("Jump")));
  // Hashing keeps case, so "jump" is another parameter than "Jump".
  EXPECT_FALSE(a.has_parameter(Animator::string_to_hash("jump")));
}

TEST_F(ParametersTest, NameAndHashReachTheSameValue) {
  Animator& a = load_definition(PARAMS);
  const int grounded = Animator::string_to_hash("IsGrounded");
  const int speed = Animator::string_to_hash("HorizontalSpeed");
  const int gear = Animator::string_to_hash("Gear");

  // A value written by hash is read by name, or the reverse. The second round swaps the two ways
  // and uses new values, so a stale one would fail.
  a.set_bool(grounded, false);
  a.set_float("HorizontalSpeed", 4.25f);
  a.set_integer(gear, -3);
  EXPECT_FALSE(a.get_bool("IsGrounded"));
  EXPECT_FLOAT_EQ(a.get_float(speed), 4.25f);
  EXPECT_EQ(a.get_integer("Gear"), -3);

  a.set_bool("IsGrounded", true);
  a.set_float(speed, -1.0f);
  a.set_integer("Gear", 7);
  EXPECT_TRUE(a.get_bool(grounded));
  EXPECT_FLOAT_EQ(a.get_float("HorizontalSpeed"), -1.0f);
  EXPECT_EQ(a.get_integer(gear), 7);
}

TEST_F(ParametersTest, UnknownOrMistypedParametersAreReportedOnceAndIgnored) {
  Animator& a = load_definition(PARAMS);
  a.set_float("Speed", 3.0f);
  a.set_float("Speed", 4.0f);
  EXPECT_EQ(Log::count("no parameter 'Speed'"), 1);

  // Zero would turn the bool false if it were converted, so the true read below shows that the
  // write was dropped.
  a.set_float("IsGrounded", 0.0f);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "parameter 'IsGrounded' is a bool, not a float"));
  EXPECT_TRUE(a.get_bool("IsGrounded"));

  a.set_bool(Animator::string_to_hash("Jump"), true);
  EXPECT_TRUE(Log::contains("is a trigger, not a bool"));
  // With only a hash given there is no name to report, so the message carries the number.
  a.set_trigger(12345);
  EXPECT_TRUE(Log::contains("no parameter of hash 12345"));
}

}  // namespace
}  // namespace wh::test
