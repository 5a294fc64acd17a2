// Hit testing and pointer delivery, headless: the screen is 1280 x 720, the
// canvas' reference size, so canvas units are window pixels.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/ui_rect.hpp"
#include "support/test_world.hpp"
#include "ui_probe.hpp"

namespace wh::test {
namespace {

// A 200 x 100 button at the screen's centre (640, 360), calling Probe.Hit.
// `button` adds fields to the Button; `group` is a CanvasGroup for the
// button's parent; `cover` is a panel drawn over the right half of the
// screen when true.
std::string button_scene(const std::string& button = "", const std::string& group = "",
                         bool cover = false, bool button_active = true) {
  std::string s = R"({"objects": [
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Group", "components": [)" +
                  (group.empty() ? "" : R"({"type": "CanvasGroup", )" + group + "}") +
                  R"(], "children": [
        {"name": "Button", "active": )" +
                  (button_active ? "true" : "false") + R"(, "components": [
          {"type": "UiRect", "sizeDelta": [200, 100]},
          {"type": "Image"},
          {"type": "Button", )" +
                  button +
                  R"( "onClick": [{"target": "Probe", "component": "UiProbe", "operation": "Hit"}]}
        ]}
      ]})";
  if (cover)
    s += R"(,
      {"name": "Cover", "components": [
        {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0.5]}]})";
  s += "]}]}";
  return s;
}

int probe_hits(TestWorld& w) {
  return w.get("Probe")->get_component<UiProbe>()->hits;
}

TEST(UiButton, ClickAtItsCentreCallsTheOperationOnce) {
  TestWorld w;
  w.load(button_scene());
  Ui& ui = w->system<Ui>();
  EXPECT_TRUE(ui.click({640, 360}));
  EXPECT_EQ(probe_hits(w), 1);
  // Outside the rect (it spans x 540..740, y 310..410) nothing is hit.
  EXPECT_FALSE(ui.click({760, 360}));
  EXPECT_FALSE(ui.click({640, 300}));
  EXPECT_EQ(probe_hits(w), 1);
}

TEST(UiButton, ReleaseAwayFromThePressIsNoClick) {
  TestWorld w;
  w.load(button_scene());
  Ui& ui = w->system<Ui>();
  ui.pointer_down(0, {640, 360});
  auto* button = w.get("/Canvas/Group/Button")->get_component<Button>();
  EXPECT_EQ(ui.captured(0), button);
  EXPECT_TRUE(button->pressed());
  ui.pointer_move(0, {900, 100});
  ui.pointer_up(0, {900, 100});
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(probe_hits(w), 0);
  // Pressed, dragged away and back: the release over it clicks.
  ui.pointer_down(1, {600, 350});
  ui.pointer_move(1, {1000, 350});
  ui.pointer_up(1, {680, 370});
  EXPECT_EQ(probe_hits(w), 1);
}

struct Ignored {
  const char* name;
  std::string scene;
  bool still_blocks;  // the point is covered by something that takes the press
};

class UiButtonIgnores : public ::testing::TestWithParam<Ignored> {};

TEST_P(UiButtonIgnores, AClick) {
  TestWorld w;
  w.load(GetParam().scene);
  Ui& ui = w->system<Ui>();
  const UiHit hit = ui.hit_test({700, 360});
  EXPECT_EQ(hit.object != nullptr, GetParam().still_blocks);
  ui.click({700, 360});
  EXPECT_EQ(probe_hits(w), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiButtonIgnores,
    ::testing::Values(
        Ignored{"disabled", button_scene(R"("interactable": false,)"), true},
        Ignored{"group_not_interactable", button_scene("", R"("interactable": false)"), true},
        Ignored{"group_alpha_0", button_scene("", R"("alpha": 0)"), false},
        Ignored{"group_no_raycasts", button_scene("", R"("blocksRaycasts": false)"), false},
        Ignored{"covered_by_a_later_panel", button_scene("", "", true), true},
        Ignored{"inactive", button_scene("", "", false, false), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiButton, ADisabledButtonStillBlocksButCallsNothing) {
  TestWorld w;
  w.load(button_scene(R"("interactable": false,)"));
  Ui& ui = w->system<Ui>();
  auto* button = w.get("/Canvas/Group/Button")->get_component<Button>();
  EXPECT_EQ(ui.pick({640, 360}), button);
  ui.click({640, 360});
  EXPECT_EQ(probe_hits(w), 0);
  // Switched on again, the same click works.
  button->interactable = true;
  ui.click({640, 360});
  EXPECT_EQ(probe_hits(w), 1);
}

TEST(UiButton, AHalfTransparentGroupStillTakesThePointer) {
  TestWorld w;
  w.load(button_scene("", R"("alpha": 0.3)"));
  w->system<Ui>().click({640, 360});
  EXPECT_EQ(probe_hits(w), 1);
}

TEST(UiButton, ArgumentsReachTheOperation) {
  TestWorld w;
  w.load(R"({"objects": [
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "B", "components": [{"type": "UiRect", "sizeDelta": [100, 100]}, {"type": "Button",
        "onClick": [{"target": "Probe", "component": "UiProbe", "operation": "Count", "argument": "7"},
                    {"target": "Probe", "component": "UiProbe", "operation": "Say", "argument": "hi"},
                    {"target": "Probe", "component": "UiProbe", "operation": "Hit"}]}]}]}]})");
  EXPECT_TRUE(w->system<Ui>().click({640, 360}));
  const UiProbe* p = w.get("Probe")->get_component<UiProbe>();
  EXPECT_EQ(p->ints, std::vector<int>{7});
  EXPECT_EQ(p->texts, std::vector<std::string>{"hi"});
  EXPECT_EQ(p->hits, 1);
}

TEST(UiButton, ATargetDestroyedAfterLoadingIsLoggedNotCalled) {
  TestWorld w;
  w.load(button_scene());
  w->destroy(w.get("Probe"));
  w.step();
  EXPECT_TRUE(w->system<Ui>().click({640, 360}));
  EXPECT_TRUE(Log::contains("UiProbe.Hit not called"));
}

// A slider 400 wide at the centre (x 440..840), a fill and a handle.
std::string slider_scene(const std::string& fields) {
  return R"({"objects": [
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Slider", "components": [{"type": "UiRect", "sizeDelta": [400, 40]},
        {"type": "Slider", )" +
         fields + R"( "fillRect": "Canvas/Slider/Fill", "handleRect": "Canvas/Slider/Handle",
         "onValueChanged": [{"target": "Probe", "component": "UiProbe", "operation": "Value"}]}],
       "children": [
        {"name": "Fill", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
        {"name": "Handle", "components": [{"type": "UiRect", "sizeDelta": [20, 40]}, {"type": "Image"}]}
      ]}]}]})";
}

TEST(UiSlider, PressAndDragSetTheValueAndCallTheOperation) {
  TestWorld w;
  w.load(slider_scene(R"("minValue": 0, "maxValue": 10, "value": 2,)"));
  Ui& ui = w->system<Ui>();
  auto* slider = w.get("/Canvas/Slider")->get_component<Slider>();
  const UiProbe* probe = w.get("Probe")->get_component<UiProbe>();
  // The handle is at 2/10 from the start of the load.
  EXPECT_FLOAT_EQ(w.get("/Canvas/Slider/Handle")->get_component<UiRect>()->anchorMin.x, 0.2f);

  // Pressing on the handle (a child) still reaches the slider.
  ui.pointer_down(0, {440 + 300, 360});
  EXPECT_FLOAT_EQ(slider->value, 7.5f);
  ui.pointer_move(0, {100, 360});  // beyond the left end
  EXPECT_FLOAT_EQ(slider->value, 0.0f);
  ui.pointer_move(0, {99, 360});  // no change, no call
  ui.pointer_up(0, {99, 360});
  EXPECT_EQ(probe->floats, (std::vector<float>{7.5f, 0.0f}));
  EXPECT_FLOAT_EQ(w.get("/Canvas/Slider/Fill")->get_component<UiRect>()->anchorMax.x, 0.0f);
}

TEST(UiSlider, WholeNumbersAndSetValue) {
  TestWorld w;
  w.load(slider_scene(R"("minValue": 0, "maxValue": 1, "wholeNumbers": true,)"));
  auto* slider = w.get("/Canvas/Slider")->get_component<Slider>();
  const UiProbe* probe = w.get("Probe")->get_component<UiProbe>();
  w->system<Ui>().click({440 + 150, 360});  // 0.375 rounds to 0: no change
  EXPECT_TRUE(probe->floats.empty());
  w->system<Ui>().click({440 + 250, 360});  // 0.625 rounds to 1
  EXPECT_EQ(probe->floats, std::vector<float>{1.0f});
  slider->set_value(1.0f);  // unchanged: no call
  slider->set_value(-3.0f);
  EXPECT_EQ(probe->floats, (std::vector<float>{1.0f, 0.0f}));
  slider->set_value_without_notify(1.0f);
  EXPECT_EQ(probe->floats.size(), 2u);
  EXPECT_FLOAT_EQ(slider->value, 1.0f);
}

TEST(UiSlider, ADisabledSliderKeepsItsValue) {
  TestWorld w;
  w.load(slider_scene(R"("interactable": false, "value": 0.5,)"));
  w->system<Ui>().click({440 + 390, 360});
  EXPECT_FLOAT_EQ(w.get("/Canvas/Slider")->get_component<Slider>()->value, 0.5f);
  EXPECT_TRUE(w.get("Probe")->get_component<UiProbe>()->floats.empty());
}

TEST(UiLayout, AnchorsPivotOffsetScaleAndCanvasOrder) {
  TestWorld w;
  w.load(R"({"objects": [
    {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
      {"name": "Corner", "position": [10, -10, 0], "components": [
        {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 80]},
        {"type": "Image"}]}]},
    {"name": "Bottom", "components": [{"type": "Canvas"}], "children": [
      {"name": "Full", "components": [{"type": "Image"}]},
      {"name": "Half", "scale": 0.5, "components": [{"type": "UiRect", "sizeDelta": [200, 200]}, {"type": "Image"}]}
    ]}]})");
  Ui& ui = w->system<Ui>();
  Vec2 p;
  // Top-left panel: 10 in from the left, 10 down from the top, 300 x 80.
  UiBox box;
  ASSERT_TRUE(ui.box_of(*w.get("/Top/Corner"), box));
  const Vec2 tl = ui.to_screen(box, {box.min.x, box.max.y});
  const Vec2 br = ui.to_screen(box, {box.max.x, box.min.y});
  EXPECT_NEAR(tl.x, 10, 1e-3);
  EXPECT_NEAR(tl.y, 10, 1e-3);
  EXPECT_NEAR(br.x, 310, 1e-3);
  EXPECT_NEAR(br.y, 90, 1e-3);
  // The scaled square spans 100 x 100 around the centre.
  ASSERT_TRUE(ui.box_of(*w.get("/Bottom/Half"), box));
  EXPECT_NEAR(ui.to_screen(box, box.max).x, 690, 1e-3);
  ASSERT_TRUE(ui.screen_point_of(*w.get("/Bottom/Half"), p));
  EXPECT_NEAR(p.x, 640, 1e-3);
  // The canvas with the higher sorting order is on top even though it came first.
  EXPECT_EQ(ui.hit_test({20, 20}).object, w.get("/Top/Corner"));
  EXPECT_EQ(ui.hit_test({640, 360}).object, w.get("/Bottom/Half"));
  EXPECT_EQ(ui.hit_test({1000, 600}).object, w.get("/Bottom/Full"));
  // A panel with no button blocks the pointer: the hit has no handler.
  EXPECT_EQ(ui.pick({1000, 600}), nullptr);
}

}  // namespace
}  // namespace wh::test
