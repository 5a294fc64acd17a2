#pragma once
// What the simulated ad networks and the store's review prompt put in front
// of the player, drawn with the UI on a canvas above every other: banner
// strips, the full-screen ad with its close button, the review card, and a
// short notice when an outward link could not be opened. It
// follows the kits' stage and the review service each frame and turns the
// player's presses into theirs. While a full-screen ad or the review card is
// up it covers the screen, so the game's own UI gets no pointer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace wh {

class AdStage;
struct BannerModel;
struct OverlayModel;

class AdOverlayView : public Component {
  WH_COMPONENT(AdOverlayView)
 public:
  static constexpr int SORTING_ORDER = 1000;
  static constexpr const char* LINK_FAILED_TEXT = "This link cannot be opened here.";
  static constexpr float NOTICE_SECONDS = 3;

  // Makes the canvas and the view below `parent` (the manager's object, so it persists).
  static AdOverlayView* create(Object& parent);

  static void register_operations(Operations<AdOverlayView>& ops);
  void awake() override;
  void update() override;

  // The player's presses.
  void PressBanner(int id);
  void PressOverlay();
  void PressClose();
  void DismissReview();

  // The banner strips on screen, with their stage ids (tests, the test panel).
  size_t banner_count() const { return banners_.size(); }
  Object* banner_object(uint64_t id) const;
  Object* full_screen() const { return full_screen_.get(); }
  Object* close_button() const { return close_.get(); }
  Object* review_card() const { return review_.get(); }
  Object* notice() const { return notice_.get(); }

 private:
  struct Strip {
    uint64_t id;
    ObjRef object;
  };
  void build();
  void build_full_screen();
  void build_review();
  void build_notice();
  void sync_banners(const AdStage& stage);
  void add_strip(const BannerModel& model);
  void sync_full_screen(const AdStage& stage);
  void sync_review();
  void sync_notice();
  Object& add_label(Object& parent, const std::string& name, const std::string& text, int size,
                    Color color, bool bold);
  Object& add_button(Object& o, const char* operation, const std::string& argument = {});

  ObjRef banners_root_;
  ObjRef full_screen_, close_, review_, notice_;
  ObjRef overlay_label_, overlay_kind_, overlay_placement_;
  std::vector<Strip> banners_;
  std::vector<uint64_t> stage_ids_;  // scratch
};

}  // namespace wh
