#pragma once
// What the simulated ad networks put in front of the player, and the queue
// that delivers their callbacks.
//
// Banners are strips 50 units high at their position; an interstitial or
// rewarded video is a full-screen overlay with a close button that appears
// after 2 seconds. Each is labelled "Test Ad" with its network's name. While
// an overlay is up, game input must not reach the game: the input and UI
// layers ask `ads_overlay_active()`. The drawing reads this model.
//
// Callbacks run on the main thread through `World::post`, at a later frame
// than the call that caused them and after their latency in unscaled time
// (ads keep running while the game is paused).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/system.hpp"
#include "platform/services/ad_profile.hpp"
#include "platform/services/deferred_calls.hpp"

namespace wh {

class World;

enum class AdAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Centre, Custom };
enum class FullScreenKind { Interstitial, Rewarded };

struct BannerModel {
  uint64_t id = 0;
  AdNetwork network = AdNetwork::Admob;
  std::string label;  // "Test Ad - Admob"
  AdAnchor anchor = AdAnchor::Top;
  float width = 0;  // 0: the whole width of the screen
  float height = 50;
  Vec2 offset{};  // for AdAnchor::Custom: top-left corner, from the screen's top-left
};

struct OverlayModel {
  AdNetwork network = AdNetwork::Admob;
  FullScreenKind kind = FullScreenKind::Interstitial;
  std::string label;      // "Test Ad - Admob"
  std::string placement;  // unit, placement or zone shown
  double shown_at = 0;    // unscaled time
};

class AdStage : public System {
 public:
  static constexpr float BANNER_HEIGHT = 50;
  static constexpr float CLOSE_BUTTON_SECONDS = 2;
  static std::string label_for(AdNetwork network);

  // Reads `<data_dir>/ads_profile.json` when it exists.
  explicit AdStage(World& world);
  ~AdStage() override;
  int order() const override { return -100; }

  const AdProfile& profile() const { return profile_; }
  AdProfile& profile() { return profile_; }
  void set_profile(AdProfile profile) { profile_ = std::move(profile); }
  // Replaces the profile with `file`'s (the default when missing or bad, logged).
  void load_profile(const std::filesystem::path& file) { profile_ = AdProfile::load(file); }

  // Runs `fn` at a later frame, once `seconds` of unscaled time have passed.
  void deliver(std::function<void()> fn, float seconds = 0) { calls_.add(std::move(fn), seconds); }
  size_t pending_deliveries() const { return calls_.size(); }

  // Banners. `on_press` runs (at a later frame) when the player presses it.
  uint64_t add_banner(BannerModel model, std::function<void()> on_press = {});
  void remove_banner(uint64_t id);
  const std::vector<BannerModel>& banners() const { return banners_; }
  const BannerModel* banner(uint64_t id) const;
  bool press_banner(uint64_t id);

  // The full-screen overlay; false while another one is up.
  struct OverlayHandlers {
    std::function<void()> on_press;              // the ad itself was pressed
    std::function<void(bool watched)> on_close;  // closed; watched to the end?
  };
  bool open_overlay(OverlayModel model, OverlayHandlers handlers);
  bool overlay_active() const { return overlay_.has_value(); }
  const OverlayModel* overlay() const { return overlay_ ? &*overlay_ : nullptr; }
  float overlay_seconds() const;
  bool close_button_visible() const;
  // Up for at least the profile's `video_seconds`.
  bool watched_to_end() const;
  // The close button: false (nothing happens) while it is not shown yet.
  bool press_close();
  bool press_overlay();

  void begin_frame() override { calls_.post_due(); }

 private:
  struct BannerEntry {
    uint64_t id;
    std::function<void()> on_press;
  };

  World& world_;
  AdProfile profile_;
  DeferredCalls calls_;
  std::vector<BannerModel> banners_;
  std::vector<BannerEntry> banner_presses_;
  uint64_t next_banner_ = 1;
  std::optional<OverlayModel> overlay_;
  OverlayHandlers overlay_handlers_;
};

// True while a full-screen ad is up in the current world: game input must not reach the game.
bool ads_overlay_active();

}  // namespace wh
