#include "ads/ad_overlay_view.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/services/review_service.hpp"
#include "platform/services/url_opener.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AdOverlayView)

namespace {

constexpr Color BANNER_COLOUR{0.96f, 0.95f, 0.86f, 1};
constexpr Color BANNER_TEXT{0.2f, 0.2f, 0.2f, 1};
constexpr Color SCREEN_COLOUR{0.07f, 0.08f, 0.11f, 0.97f};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color GREY{0.7f, 0.7f, 0.72f, 1};
constexpr Color SHADE{0, 0, 0, 0.55f};
constexpr Color BUTTON_COLOUR{0.85f, 0.86f, 0.9f, 1};
constexpr float DEFAULT_BANNER_WIDTH = 320;

void set_rect(Object& o, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 size,
              Vec2 position = {0, 0}) {
  UiRect* r = o.get_component<UiRect>();
  // An object that already has a UiRect keeps it, so the function can be called on any object
  // without adding a second one.
  if (!r) r = o.add_component<UiRect>();
  r->anchorMin = anchor_min;
  r->anchorMax = anchor_max;
  r->pivot = pivot;
  r->sizeDelta = size;
  o.node().set_local_position({position.x, position.y, 0});
}

struct Placement {
  Vec2 anchor;
  Vec2 pivot;
};

// The pivot equals the anchor, so a banner lies against its edge or corner from the inside. Custom
// starts at the top left, from where its offset is measured.
Placement placement_of(AdAnchor anchor) {
  switch (anchor) {
    case AdAnchor::Top:
      return {{0.5f, 1}, {0.5f, 1}};
    case AdAnchor::Bottom:
      return {{0.5f, 0}, {0.5f, 0}};
    case AdAnchor::TopLeft:
    case AdAnchor::Custom:
      return {{0, 1}, {0, 1}};
    case AdAnchor::TopRight:
      return {{1, 1}, {1, 1}};
    case AdAnchor::BottomLeft:
      return {{0, 0}, {0, 0}};
    case AdAnchor::BottomRight:
      return {{1, 0}, {1, 0}};
    case AdAnchor::Centre:
      return {{0.5f, 0.5f}, {0.5f, 0.5f}};
  }
  return {{0.5f, 1}, {0.5f, 1}};
}

// Where a banner sits. A width of 0 spans the screen where the anchor is
// centred; in a corner it takes the standard banner width.
void place_banner(Object& o, const BannerModel& m) {
  const Placement p = placement_of(m.anchor);
  const bool centred = p.anchor.x == 0.5f;
  // Custom offsets count downwards from the top while UI y points up, so an offset of (10, 20)
  // becomes the position (10, -20).
  const Vec2 position = m.anchor == AdAnchor::Custom ? Vec2{m.offset.x, -m.offset.y} : Vec2{0, 0};
  if (m.width <= 0 && centred) {
    // The anchors span the parent from 0 to 1, and the size is added to that span, so a width of 0
    // means exactly the parent's width.
    set_rect(o, {0, p.anchor.y}, {1, p.anchor.y}, p.pivot, {0, m.height}, position);
    return;
  }
  const float width = m.width > 0 ? m.width : DEFAULT_BANNER_WIDTH;
  set_rect(o, p.anchor, p.anchor, p.pivot, {width, m.height}, position);
}

Image& add_image(Object& o, Color colour) {
  Image* image = o.add_component<Image>();
  image->color = colour;
  return *image;
}

const char* kind_text(FullScreenKind kind) {
  return kind == FullScreenKind::Rewarded ? "Rewarded video" : "Interstitial";
}

void set_text(const ObjRef& o, const std::string& text) {
  if (Object* x = o.get())
    if (Text* t = x->get_component<Text>()) t->text = text;
}

void set_active(const ObjRef& o, bool on) {
  // Called every frame by the sync methods, so set_active is reached only when the state really
  // changes.
  if (Object* x = o.get(); x && x->active_self() != on) x->set_active(on);
}

}  // namespace

AdOverlayView* AdOverlayView::create(Object& parent) {
  // The overlay gets a canvas of its own, so that SORTING_ORDER places it as a whole against other
  // canvases.
  Object* o = parent.world().create_object("AdOverlay", &parent);
  Canvas* canvas = o->add_component<Canvas>();
  canvas->sortingOrder = SORTING_ORDER;
  return o->add_component<AdOverlayView>();
}

void AdOverlayView::register_operations(Operations<AdOverlayView>& ops) {
  // Buttons find these operations by name; each string here must match the one given to
  // add_button.
  ops.add("PressBanner", &AdOverlayView::PressBanner)
      .add("PressOverlay", &AdOverlayView::PressOverlay)
      .add("PressClose", &AdOverlayView::PressClose)
      .add("DismissReview", &AdOverlayView::DismissReview);
}

void AdOverlayView::awake() {
  build();
}

// ---- building ---------------------------------------------------------------------

void AdOverlayView::build() {
  // Banners get a parent of their own, created first, so that strips added later stay grouped
  // apart from the full-screen ad, the review card and the notice.
  banners_root_ = world().create_object("Banners", &object());
  build_full_screen();
  build_review();
  build_notice();
}

Object& AdOverlayView::add_label(Object& parent, const std::string& name, const std::string& text,
                                 int size, Color color, bool bold) {
  Object* o = world().create_object(name, &parent);
  Text* t = o->add_component<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->alignment = "MiddleCenter";
  return *o;
}

// The button calls back into this view: the target is the view's object, and the component and
// operation are found by name. The argument travels as text.
Object& AdOverlayView::add_button(Object& o, const char* operation, const std::string& argument) {
  Button* b = o.add_component<Button>();
  UiCall call;
  call.target = ObjRef(&object());
  call.component = "AdOverlayView";
  call.operation = operation;
  call.argument = argument;
  b->onClick.push_back(call);
  return o;
}

void AdOverlayView::build_full_screen() {
  Object* screen = world().create_object("FullScreen", &object());
  screen->set_active(false);
  full_screen_ = screen;
  add_image(*screen, SCREEN_COLOUR);
  // The whole screen is one button, so a press anywhere outside the close button counts as a press
  // on the ad.
  add_button(*screen, "PressOverlay");
  Object& label = add_label(*screen, "Label", "", 44, WHITE, true);
  set_rect(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 70}, {0, 50});
  overlay_label_ = &label;
  Object& kind = add_label(*screen, "Kind", "", 26, WHITE, false);
  set_rect(kind, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 40}, {0, -10});
  overlay_kind_ = &kind;
  Object& placement = add_label(*screen, "Placement", "", 16, GREY, false);
  set_rect(placement, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 30}, {0, -50});
  overlay_placement_ = &placement;

  Object* close = world().create_object("Close", screen);
  // Hidden separately from its parent, because the stage may show the ad for a while before it
  // allows closing.
  close->set_active(false);
  close_ = close;
  // Anchor and pivot are both the top right corner, so the position moves the button 16 units in
  // from each edge.
  set_rect(*close, {1, 1}, {1, 1}, {1, 1}, {64, 64}, {-16, -16});
  add_image(*close, BUTTON_COLOUR);
  add_button(*close, "PressClose");
  add_label(*close, "X", "X", 32, BANNER_TEXT, true);
}

void AdOverlayView::build_review() {
  Object* shade = world().create_object("Review", &object());
  shade->set_active(false);
  review_ = shade;
  add_image(*shade, SHADE);  // takes the pointer off the game while the card is up
  Object* card = world().create_object("Card", shade);
  set_rect(*card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {560, 260});
  add_image(*card, WHITE);
  Object& title = add_label(*card, "Title", ReviewCard::TITLE, 28, BANNER_TEXT, true);
  // Stretched across the card with a size of -40, the title is 560 - 40 = 520 wide, leaving 20 on
  // each side. The body below uses the same width.
  set_rect(title, {0, 1}, {1, 1}, {0.5f, 1}, {-40, 60}, {0, -20});
  Object& body = add_label(*card, "Body", ReviewCard::TEXT, 20, BANNER_TEXT, false);
  set_rect(body, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-40, 70}, {0, 10});
  Object* dismiss = world().create_object("Dismiss", card);
  set_rect(*dismiss, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {200, 56}, {0, 24});
  add_image(*dismiss, BUTTON_COLOUR);
  add_button(*dismiss, "DismissReview");
  add_label(*dismiss, "Label", ReviewCard::DISMISS_LABEL, 22, BANNER_TEXT, false);
}

// A strip above the bottom edge: it takes no pointer, the game goes on under it.
void AdOverlayView::build_notice() {
  Object* notice = world().create_object("Notice", &object());
  notice->set_active(false);
  notice_ = notice;
  set_rect(*notice, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {620, 64}, {0, 90});
  add_image(*notice, SHADE).raycastTarget = false;
  add_label(*notice, "Label", LINK_FAILED_TEXT, 26, WHITE, true);
}

// ---- following the stage ---------------------------------------------------------------

void AdOverlayView::update() {
  // The stage is looked up but not created here; without one the banners and the full-screen ad
  // stay as they are.
  if (const AdStage* stage = world().find_system<AdStage>()) {
    sync_banners(*stage);
    sync_full_screen(*stage);
  }
  sync_review();
  sync_notice();
}

void AdOverlayView::sync_banners(const AdStage& stage) {
  const std::vector<BannerModel>& models = stage.banners();
  // Ids are compared in order, so in the usual frame nothing is built or destroyed. A strip takes
  // its place and label from the model once, when it is added.
  const bool same = models.size() == banners_.size() &&
                    std::equal(models.begin(), models.end(), banners_.begin(),
                               [](const BannerModel& m, const Strip& s) { return m.id == s.id; });
  if (same) return;
  // Removes the strips whose banner has left the stage, together with their objects. This comes
  // before the adding, so that afterwards the list can be put in the stage's order.
  std::erase_if(banners_, [&](const Strip& s) {
    const bool gone = !stage.banner(s.id);
    if (gone)
      if (Object* o = s.object.get()) world().destroy(o);
    return gone;
  });
  for (const BannerModel& m : models)
    if (!banner_object(m.id)) add_strip(m);
  // Keep the stage's order, so later banners draw over earlier ones.
  std::vector<Strip> ordered;
  // If the stage lists 3, 1 and the strips are 1, 3, the new list is 3, 1. Without this the
  // comparison at the top would fail again every frame.
  for (const BannerModel& m : models)
    for (const Strip& s : banners_)
      if (s.id == m.id) ordered.push_back(s);
  banners_.swap(ordered);
}

void AdOverlayView::add_strip(const BannerModel& model) {
  Object* root = banners_root_.get();
  if (!root) return;
  Object* strip = world().create_object("Banner" + std::to_string(model.id), root);
  place_banner(*strip, model);
  add_image(*strip, BANNER_COLOUR);
  // The id is the button's argument, which comes back to PressBanner as a number and tells the
  // stage which banner was pressed.
  add_button(*strip, "PressBanner", std::to_string(model.id));
  add_label(*strip, "Label", model.label, 20, BANNER_TEXT, true);
  banners_.push_back({model.id, strip});
}

Object* AdOverlayView::banner_object(uint64_t id) const {
  for (const Strip& s : banners_)
    if (s.id == id) return s.object.get();
  return nullptr;
}

void AdOverlayView::sync_full_screen(const AdStage& stage) {
  const OverlayModel* shown = stage.overlay();
  set_active(full_screen_, shown != nullptr);
  // With no ad the texts keep their last values, which is harmless to the eye because their parent
  // is hidden.
  if (!shown) return;
  set_text(overlay_label_, shown->label);
  set_text(overlay_kind_, kind_text(shown->kind));
  set_text(overlay_placement_, shown->placement);
  // Asked again every frame, so the button appears as soon as the stage allows it, even while the
  // same ad stays up.
  set_active(close_, stage.close_button_visible());
}

void AdOverlayView::sync_notice() {
  const UrlOpener* opener = world().find_system<UrlOpener>();
  // A negative time stands for no failure, which also covers a world without an opener. Unscaled
  // time lets the notice run out even while the game's clock is paused or slowed.
  const double failed_at = opener ? opener->last_failure_at() : -1;
  set_active(notice_,
             failed_at >= 0 && world().clock().unscaled_time() - failed_at < NOTICE_SECONDS);
}

void AdOverlayView::sync_review() {
  const ReviewService* review = world().find_system<ReviewService>();
  // The card's visibility belongs to the service; DismissReview changes it there, and this line
  // then hides the card.
  set_active(review_, review && review->card().visible);
}

// ---- presses -----------------------------------------------------------------------------

void AdOverlayView::PressBanner(int id) {
  // Button arguments arrive as int, while the stage's ids are 64-bit unsigned, hence the cast.
  if (AdStage* stage = world().find_system<AdStage>()) stage->press_banner(uint64_t(id));
}

void AdOverlayView::PressOverlay() {
  if (AdStage* stage = world().find_system<AdStage>()) stage->press_overlay();
}

void AdOverlayView::PressClose() {
  if (AdStage* stage = world().find_system<AdStage>()) stage->press_close();
}

void AdOverlayView::DismissReview() {
  if (ReviewService* review = world().find_system<ReviewService>()) review->dismiss();
}

}  // namespace wh
