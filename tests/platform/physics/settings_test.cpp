// Bad physics settings in scene files are refused at load with a message that names the
// component, the place in the file and the problem.
#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "scene_text.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Feeds the loader scenes that each hold one bad physics setting and checks the error text that
// comes back, then checks that one less usual but valid scene loads. A BadCase holds the scene's
// objects as JSON and two fragments that must both occur in the message. The parameterised test
// wraps the objects in a scene, loads it into a new TestWorld and requires that no object remains.
// The cases share no state, so a further rule needs just one more entry in the list.
struct BadCase {
  // Becomes the end of the test's name through the lambda that closes the suite, so it must be
  // unique and made of letters, digits or underscores.
  const char* name;
  std::string objects;  // the scene's objects
  const char* pointer;  // where the message points
  // Looked for as a substring, so a case may quote part of the message, as ZeroMass does without
  // the component's name.
  const char* problem;
};

// The components go on the parent and the wheel on its child, which is why the message has to
// point to /objects/0/children/0/components/0.
std::string wheel_on(const std::string& components) {
  return object("Cart", Vec3(0), components, "",
                object("Wheel", Vec3(0), R"({"type": "WheelCollider"})"));
}

class BadSettings : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSettings, AreRefusedAtLoad) {
  const BadCase& c = GetParam();
  TestWorld w;
  const std::string error = w.load_error(R"({"objects": [)" + c.objects + "]}");
  EXPECT_NE(error.find(c.pointer), std::string::npos) << error;
  EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  EXPECT_EQ(w->object_count(), 0u) << "nothing of the refused scene is left";
}

// Indices in the expected paths count from 0 in scene order: MeshOnDynamicBody lists the body
// first and the mesh second, so it expects components/1. The wheel cases about radius and mass
// give the cart a valid body, so that the missing body cannot be the reason for the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettings,
    ::testing::Values(
        BadCase{"NegativeMass", object("A", Vec3(0), body(-5) + ", " + box(Vec3(1))),
                "/objects/0/components/0", "RigidBody: mass must be above 0"},
        BadCase{"ZeroMass", object("A", Vec3(0), body(0)), "/objects/0/components/0",
                "mass must be above 0"},
        BadCase{"NegativeRadius",
                object("A", Vec3(0), R"({"type": "SphereCollider", "radius": -1})"),
                "/objects/0/components/0", "SphereCollider: radius must be above 0"},
        BadCase{"ZeroSizeBox", object("A", Vec3(0), box(Vec3(1, 0, 1))), "/objects/0/components/0",
                "BoxCollider: size must be above 0"},
        BadCase{"CapsuleDirection",
                object("A", Vec3(0), R"({"type": "CapsuleCollider", "direction": 3})"),
                "/objects/0/components/0", "direction must be 0"},
        BadCase{"WheelWithoutBody", wheel_on(box(Vec3(1))), "/objects/0/children/0/components/0",
                "WheelCollider: needs a RigidBody"},
        BadCase{"WheelNegativeRadius",
                object("Cart", Vec3(0), body(10), "",
                       object("Wheel", Vec3(0), R"({"type": "WheelCollider", "radius": -0.3})")),
                "/objects/0/children/0/components/0", "WheelCollider: radius must be above 0"},
        BadCase{"WheelZeroMass",
                object("Cart", Vec3(0), body(10), "",
                       object("Wheel", Vec3(0), R"({"type": "WheelCollider", "mass": 0})")),
                "/objects/0/children/0/components/0", "WheelCollider: mass must be above 0"},
        BadCase{"MeshIndexOutOfRange",
                object("A", Vec3(0),
                       R"({"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]],
                           "triangles": [0, 1, 3]})"),
                "/objects/0/components/0", "vertex index 3 out of range"},
        BadCase{
            "MeshOnDynamicBody",
            object("A", Vec3(0),
                   body(1) + R"(, {"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]],
                           "triangles": [0, 1, 2]})"),
            "/objects/0/components/1", "cannot be part of a dynamic RigidBody"},
        BadCase{"JointWithoutBody", object("A", Vec3(0), R"({"type": "HingeJoint"})"),
                "/objects/0/components/0", "HingeJoint: needs a RigidBody"},
        BadCase{"CharacterNegativeRadius",
                object("A", Vec3(0), R"({"type": "CharacterController", "radius": -0.5})"),
                "/objects/0/components/0", "CharacterController: radius must be above 0"},
        BadCase{"UnknownConstraints", object("A", Vec3(0), body(1, R"("constraints": 1)")),
                "/objects/0/components/0", "not a sum of the freeze flags"}),
    [](const auto& info) { return std::string(info.param.name); });

// The axle between truck and wheel has no body, so the search for one must go on past the direct
// parent.
TEST(GoodSettings, WheelMayHaveItsBodyFurtherUp) {
  TestWorld w;
  w.load(R"({"objects": [)" +
         object("Truck", Vec3(0), body(100), "",
                object("Axle", Vec3(0), "", "",
                       object("Wheel", Vec3(0), R"({"type": "WheelCollider"})"))) +
         "]}");
  EXPECT_NE(w.get("Wheel"), nullptr);
}

}  // namespace
}  // namespace wh::test
