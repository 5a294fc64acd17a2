#pragma once
// The UI service (`world.system<Ui>()`): lays out the canvases, draws them
// over the 3D view, hit-tests the pointer and delivers its presses, drags
// and releases to the elements.
//
// Screen points are window coordinates with the origin at the top left and
// +y down, as pointer events arrive. Whoever reads the devices (the input
// service, the autopilot, tests) hands each pointer's down, move and up to
// pointer_down/pointer_move/pointer_up; the element pressed keeps the
// pointer until it is released, and a release over the element pressed is a
// click. Headless, the screen is the renderer's headless size (1280 x 720
// unless opened otherwise), so layout and hit tests work the same.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/system.hpp"
#include "platform/render/draw2d.hpp"
#include "platform/ui/ui_layout.hpp"

namespace wh {

class Canvas;
class Object;
class Renderer;
class UiElement;
class UiResources;
class World;

struct UiHit {
  Object* object = nullptr;      // the topmost raycast target under the point
  UiElement* handler = nullptr;  // what gets the pointer: null when that object blocks it
  UiBox box;                     // the handler's box (or the object's)
  Vec2 local{0};                 // the point in that box's units
};

class Ui : public System, public RenderOverlay {
 public:
  static constexpr int ORDER = -50;  // after input

  explicit Ui(World& world);
  ~Ui() override;
  int order() const override { return ORDER; }

  void add(Canvas* canvas);
  void remove(Canvas* canvas);

  // Every drawn object with its box, in draw order, as things are now.
  const std::vector<UiNode>& layout();
  // The box of an object that is drawn now; false if it is not.
  bool box_of(const Object& o, UiBox& out);
  // The window point of a spot in an object's rect (default its centre).
  bool screen_point_of(const Object& o, Vec2& out);
  Vec2 to_screen(const UiBox& box, Vec2 local) const;

  // Hit testing: honours active flags, group opacity and draw order.
  UiHit hit_test(Vec2 screen);
  UiElement* pick(Vec2 screen) { return hit_test(screen).handler; }

  // Pointer events.
  void pointer_down(int pointer, Vec2 screen);
  void pointer_move(int pointer, Vec2 screen);
  void pointer_up(int pointer, Vec2 screen);
  // Lets go of the pointer without a click (a touch cancelled by the system).
  void pointer_cancel(int pointer);
  // A press and release at one point; true if an element took it.
  bool click(Vec2 screen);
  // The element a pointer is pressing, if any.
  UiElement* captured(int pointer) const;

  void set_font_files(std::filesystem::path regular, std::filesystem::path bold);
  void draw_overlay(Draw2D& draw) override;

 private:
  struct Capture {
    int pointer;
    SlotId element;
    Vec2 press_local;
  };
  Vec2 to_pixels(Vec2 screen) const;
  Vec2 screen_size() const;
  bool node_is_target(const UiNode& n) const;
  UiElement* handler_of(int node_index) const;
  bool find_box(const Object& o, UiBox& out);
  Capture* capture_of(int pointer);
  bool make_event(const Capture& c, Vec2 screen, struct UiPointerEvent& e);

  World& world_;
  Renderer& renderer_;
  std::unique_ptr<UiResources> resources_;
  std::vector<Canvas*> canvases_;
  uint64_t canvas_serial_ = 0;
  std::vector<UiNode> nodes_;
  std::vector<Capture> captures_;
};

}  // namespace wh
