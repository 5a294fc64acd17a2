// UI content that cannot work refuses the scene when it loads: buttons bound
// to operations or objects that do not exist, bad arguments, missing
// pictures, unknown settings.
#include <gtest/gtest.h>

#include "support/test_world.hpp"
#include "ui_probe.hpp"

namespace wh::test {
namespace {

// One component that must stop the scene from loading, and a part of the error that must say why.
// The pointers are not owned, so the text behind them has to outlive the test run.
struct BadUi {
  const char* name;
  const char* component;  // on "Canvas/X", beside a UiProbe on "Probe"
  const char* message;
};

// Wraps the given fields in a Button whose single click entry already targets "Probe"; the fields
// must therefore be valid JSON members without a leading or trailing comma.
std::string call(const char* fields) {
  return std::string(R"({"type": "Button", "onClick": [{"target": "Probe", )") + fields + "}]}";
}

class UiContent : public ::testing::TestWithParam<BadUi> {};

TEST_P(UiContent, IsRefusedAtLoad) {
  TestWorld w;
  // The component text is pasted in as it stands, so it has to be one complete JSON object. The
  // rest of the scene is valid, which leaves that component as the only reason to refuse it.
  const std::string error = w.load_error(std::string(R"({"objects": [
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "X", "components": [)") + GetParam().component +
                                         "]}]}]}");
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  // Probe and Canvas are valid by themselves, yet a refused load must not leave them behind.
  EXPECT_EQ(w->object_count(), 0u);
}

// These strings sit at namespace scope because the cases below keep only their c_str() pointers; a
// temporary would leave those dangling.
const std::string UNKNOWN_OP = call(R"("component": "UiProbe", "operation": "Explode")");
const std::string UNKNOWN_COMPONENT = call(R"("component": "GameManager", "operation": "Hit")");
const std::string BAD_INT =
    call(R"("component": "UiProbe", "operation": "Count", "argument": "seven")");
// The argument would do as an int, so it is refused only because Hit takes none.
const std::string EXTRA_ARG =
    call(R"("component": "UiProbe", "operation": "Hit", "argument": "1")");
// Leaves the target out altogether, whereas the next one names an object that the scene does not
// have. The two must give different errors.
const std::string MISSING_TARGET =
    R"({"type": "Button", "onClick": [{"component": "UiProbe", "operation": "Hit"}]})";
const std::string MISSING_OBJECT =
    R"({"type": "Button", "onClick": [{"target": "Nobody", "component": "UiProbe", "operation": "Hit"}]})";
// Object, component and operation all exist; what does not fit is the value that the slider would
// pass on.
const std::string SLIDER_TEXT_OP =
    R"({"type": "Slider", "onValueChanged": [{"target": "Probe", "component": "UiProbe", "operation": "Say"}]})";

// Several cases sit right at a limit. Equal slider ends of 1 and 1 are refused because the maximum
// must be strictly above the minimum, and a fillOrigin of 2 is out of range for a horizontal fill,
// which has only the origins 0 and 1. The case names become test names, so they must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiContent,
    ::testing::Values(
        BadUi{"unknown_operation", UNKNOWN_OP.c_str(),
              "onClick/0: UiProbe has no operation 'Explode'"},
        BadUi{"unknown_component", UNKNOWN_COMPONENT.c_str(),
              "'Probe' has no component 'GameManager'"},
        BadUi{"missing_object", MISSING_OBJECT.c_str(), "no object 'Nobody' in this file"},
        BadUi{"no_target", MISSING_TARGET.c_str(), "missing required reference"},
        BadUi{"bad_int_argument", BAD_INT.c_str(),
              "UiProbe.Count takes an int, not argument 'seven'"},
        BadUi{"argument_for_none", EXTRA_ARG.c_str(), "UiProbe.Hit takes no argument"},
        BadUi{"slider_to_text", SLIDER_TEXT_OP.c_str(), "UiProbe.Say cannot take the value"},
        BadUi{"slider_range", R"({"type": "Slider", "minValue": 1, "maxValue": 1})",
              "maxValue must be above minValue"},
        BadUi{"missing_picture", R"({"type": "Image", "picture": "no_such_picture"})",
              "no picture 'no_such_picture'"},
        BadUi{"picture_outside_the_folder", R"({"type": "Image", "picture": "../scenes/MainMenu"})",
              "use letters, digits"},
        BadUi{"fill_method", R"({"type": "Image", "fillMethod": "Spiral"})", "unknown fillMethod"},
        BadUi{"fill_origin", R"({"type": "Image", "fillMethod": "Horizontal", "fillOrigin": 2})",
              "fillOrigin must be from 0 to 1"},
        BadUi{"alignment", R"({"type": "Text", "alignment": "Centre"})",
              "unknown alignment 'Centre'"},
        BadUi{"font_size", R"({"type": "Text", "fontSize": 0})", "fontSize must be at least 1"},
        BadUi{"anchors", R"({"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [0, 1]})",
              "anchorMin must not lie beyond anchorMax"},
        BadUi{"canvas_match", R"({"type": "Canvas", "matchWidthOrHeight": 2})",
              "matchWidthOrHeight must be from 0 to 1"},
        BadUi{"canvas_match_mode", R"({"type": "Canvas", "screenMatchMode": "Shrink"})",
              "unknown screenMatchMode 'Shrink'"},
        BadUi{"aspect_mode", R"({"type": "Image", "aspectMode": "Fit"})",
              "unknown aspectMode 'Fit'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wh::test
