/*
 * Plays the part of the Admob SDK on top of the ad stage. The kit creates the ad objects; each
 * object records its calls with note(), asks after_load() for a result and raises its events from
 * that callback. Banners then sit on the stage until hidden or destroyed, while interstitials and
 * rewarded ads use up one load per show and compete for the single overlay. Callbacks hold a
 * shared pointer to their object, so it must be owned by a shared_ptr, as the create methods
 * ensure. The kit pointer can be null, so it is checked before each use.
 */
#include "platform/services/admob_kit.hpp"

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

constexpr const char* NOT_READY = "The ad is not ready to be shown";
constexpr const char* BUSY = "Another full-screen ad is showing";

// Mapped by name because the two enums are ordered differently: Custom is 0 here but last in
// AdAnchor, so a plain cast would turn Top (1) into Bottom. The return after the switch catches
// numbers outside the enum.
AdAnchor anchor_of(AdmobAdPosition p) {
  switch (p) {
    case AdmobAdPosition::Custom:
      return AdAnchor::Custom;
    case AdmobAdPosition::Top:
      return AdAnchor::Top;
    case AdmobAdPosition::Bottom:
      return AdAnchor::Bottom;
    case AdmobAdPosition::TopLeft:
      return AdAnchor::TopLeft;
    case AdmobAdPosition::TopRight:
      return AdAnchor::TopRight;
    case AdmobAdPosition::BottomLeft:
      return AdAnchor::BottomLeft;
    case AdmobAdPosition::BottomRight:
      return AdAnchor::BottomRight;
    case AdmobAdPosition::Centre:
      return AdAnchor::Centre;
  }
  return AdAnchor::Top;
}

const char* position_text(AdmobAdPosition p) {
  // Indexed by the enum's number, so the order must follow AdmobAdPosition: 0 is custom and 7 is
  // centre. The range check below keeps a number cast from elsewhere from reading past the table.
  constexpr const char* NAMES[] = {"custom",    "top",         "bottom",       "top_left",
                                   "top_right", "bottom_left", "bottom_right", "centre"};
  const int i = int(p);
  return i >= 0 && i < 8 ? NAMES[i] : "unknown";
}

OverlayModel overlay_for(FullScreenKind kind, const std::string& unit) {
  OverlayModel m;
  m.network = AdNetwork::Admob;
  m.kind = kind;
  m.placement = unit;
  return m;
}

}  // namespace

// ---- kit -------------------------------------------------------------------

AdmobKit::AdmobKit(World& world) : AdKit(world, AdNetwork::Admob) {}

void AdmobKit::initialize(std::string_view app_id) {
  note("initialize", fmt::format("app_id={}", app_id));
  initialized_ = true;
}

std::shared_ptr<AdmobBannerView> AdmobKit::create_banner_view(std::string unit, AdmobAdSize size,
                                                              AdmobAdPosition position) {
  note("BannerView.create",
       fmt::format("unit={}, size={}, position={}", unit,
                   size == AdmobAdSize::SmartBanner ? "smart_banner" : "banner",
                   position_text(position)));
  return std::make_shared<AdmobBannerView>(*this, std::move(unit), size, position);
}

std::shared_ptr<AdmobInterstitial> AdmobKit::create_interstitial(std::string unit) {
  note("InterstitialAd.create", "unit=" + unit);
  return std::make_shared<AdmobInterstitial>(*this, std::move(unit));
}

std::shared_ptr<AdmobRewardedAd> AdmobKit::create_rewarded_ad(std::string unit) {
  note("RewardedAd.create", "unit=" + unit);
  return std::make_shared<AdmobRewardedAd>(*this, std::move(unit));
}

std::shared_ptr<AdmobAdLoader> AdmobKit::create_ad_loader(std::string unit, bool unified_native) {
  note("AdLoader.create",
       fmt::format("unit={}, unified_native={}", unit, bool_text(unified_native)));
  return std::make_shared<AdmobAdLoader>(*this, std::move(unit), unified_native);
}

// Extras keep the order they were added in, and a repeated key appears twice. Unit "a" with the
// extra npa=1 gives "unit=a, npa=1".
std::string AdmobKit::request_text(const std::string& unit, const AdmobRequest& request) {
  std::string out = "unit=" + unit;
  for (const auto& [key, value] : request.extras) out += fmt::format(", {}={}", key, value);
  return out;
}

// ---- banner ----------------------------------------------------------------

AdmobBannerView::AdmobBannerView(AdmobKit& kit, std::string unit, AdmobAdSize size,
                                 AdmobAdPosition position)
    : AdObject(kit), unit_(std::move(unit)), size_(size), position_(position) {}

void AdmobBannerView::load_ad(const AdmobRequest& request) {
  AdmobKit* k = kit<AdmobKit>();
  if (!k) return;
  k->note("BannerView.load_ad", AdmobKit::request_text(unit_, request));
  if (destroyed_) return;
  // Copied now, so a profile changed while the load is pending does not alter the message of this
  // load.
  const std::string error = k->behaviour().error_text;
  k->after_load([self = shared_from_this(), error](bool filled) {
    // destroy() may have been called while the load was pending; without this check the banner
    // would report a result after its end.
    if (self->destroyed_) return;
    if (!filled) {
      self->on_ad_failed_to_load.raise(error);
      return;
    }
    self->loaded_ = true;
    self->refresh();
    self->on_ad_loaded.raise();
  });
}

void AdmobBannerView::show() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("BannerView.show", "unit=" + unit_);
  hidden_ = false;
  refresh();
}

void AdmobBannerView::hide() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("BannerView.hide", "unit=" + unit_);
  hidden_ = true;
  refresh();
}

void AdmobBannerView::destroy() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("BannerView.destroy", "unit=" + unit_);
  destroyed_ = true;
  loaded_ = false;
  refresh();
}

// Brings the stage in line with the three flags, and is called after each change to them.
// stage_id_ is 0 exactly while no strip is up, so a second call with the same flags adds or
// removes nothing. A banner hidden before its load ends stays off the stage until show() clears
// the flag.
void AdmobBannerView::refresh() {
  AdmobKit* k = kit<AdmobKit>();
  if (!k) return;
  const bool want = loaded_ && !hidden_ && !destroyed_;
  if (want && stage_id_ == 0) {
    BannerModel m;
    m.network = AdNetwork::Admob;
    m.anchor = anchor_of(position_);
    m.width = size_ == AdmobAdSize::SmartBanner ? 0.0f : 320.0f;
    m.height = AdStage::BANNER_HEIGHT;
    // The stage keeps this handler as long as the strip is up. A weak pointer lets it do so
    // without keeping the view alive; a press after the view is gone does nothing.
    std::weak_ptr<AdmobBannerView> self = weak_from_this();
    stage_id_ = k->stage().add_banner(m, [self] {
      if (auto b = self.lock()) b->pressed();
    });
  } else if (!want && stage_id_ != 0) {
    k->stage().remove_banner(stage_id_);
    stage_id_ = 0;
  }
}

// The stage already delays the press to a later frame, so the events are raised directly here. No
// page really opens, so opening, leaving and closing follow at once in that order.
void AdmobBannerView::pressed() {
  if (destroyed_) return;
  on_ad_opening.raise();
  on_ad_leaving_application.raise();
  on_ad_closed.raise();
}

// ---- interstitial ----------------------------------------------------------

AdmobInterstitial::AdmobInterstitial(AdmobKit& kit, std::string unit)
    : AdObject(kit), unit_(std::move(unit)) {}

void AdmobInterstitial::load_ad(const AdmobRequest& request) {
  AdmobKit* k = kit<AdmobKit>();
  if (!k) return;
  k->note("InterstitialAd.load_ad", AdmobKit::request_text(unit_, request));
  if (destroyed_) return;
  const std::string error = k->behaviour().error_text;
  k->after_load([self = shared_from_this(), error](bool filled) {
    if (self->destroyed_) return;
    // Unlike the banner, where a failed reload leaves the earlier ad in place, a load that does
    // not fill also clears an earlier fill.
    self->loaded_ = filled;
    if (filled)
      self->on_ad_loaded.raise();
    else
      self->on_ad_failed_to_load.raise(error);
  });
}

bool AdmobInterstitial::is_loaded() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("InterstitialAd.is_loaded", "unit=" + unit_);
  return loaded_ && !destroyed_;
}

void AdmobInterstitial::show() {
  AdmobKit* k = kit<AdmobKit>();
  if (!k) return;
  k->note("InterstitialAd.show", "unit=" + unit_);
  if (destroyed_ || !loaded_) return;
  // Cleared before the outcome is known, so a show that fails below also uses up the ad and a new
  // load is needed.
  loaded_ = false;  // an interstitial shows once
  auto self = shared_from_this();
  AdStage::OverlayHandlers h;
  h.on_press = [self] {
    if (!self->destroyed_) self->on_ad_leaving_application.raise();
  };
  // destroy() does not close an overlay that is already up. The player still closes it, and the
  // check keeps the destroyed ad from raising the event.
  h.on_close = [self](bool) {
    if (!self->destroyed_) self->on_ad_closed.raise();
  };
  // This SDK's interstitial has no show-failure event; a failed show only leaves a log line.
  if (k->behaviour().fail_show) {
    Log::warning("Admob kit: the interstitial {} failed to show: {}", unit_,
                 k->behaviour().error_text);
    return;
  }
  if (!k->stage().open_overlay(overlay_for(FullScreenKind::Interstitial, unit_), std::move(h))) {
    Log::warning("Admob kit: the interstitial {} failed to show: {}", unit_, BUSY);
    return;
  }
  // Queued only once the overlay is really up, so a refused show raises no opening event.
  k->later([self] {
    if (!self->destroyed_) self->on_ad_opening.raise();
  });
}

void AdmobInterstitial::destroy() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("InterstitialAd.destroy", "unit=" + unit_);
  destroyed_ = true;
  loaded_ = false;
}

// ---- rewarded --------------------------------------------------------------

AdmobRewardedAd::AdmobRewardedAd(AdmobKit& kit, std::string unit)
    : AdObject(kit), unit_(std::move(unit)) {}

void AdmobRewardedAd::load_ad(const AdmobRequest& request) {
  AdmobKit* k = kit<AdmobKit>();
  if (!k) return;
  k->note("RewardedAd.load_ad", AdmobKit::request_text(unit_, request));
  const std::string error = k->behaviour().error_text;
  k->after_load([self = shared_from_this(), error](bool filled) {
    self->loaded_ = filled;
    if (filled)
      self->on_ad_loaded.raise();
    else
      self->on_ad_failed_to_load.raise(error);
  });
}

bool AdmobRewardedAd::is_loaded() {
  if (AdmobKit* k = kit<AdmobKit>()) k->note("RewardedAd.is_loaded", "unit=" + unit_);
  return loaded_;
}

void AdmobRewardedAd::show() {
  AdmobKit* k = kit<AdmobKit>();
  if (!k) return;
  k->note("RewardedAd.show", "unit=" + unit_);
  auto self = shared_from_this();
  // Failures are raised through later(), so the caller does not get the event inside its own
  // show() call. The lambda borrows locals by reference but runs only within show(); the queued
  // call copies self and the text it needs.
  auto fail = [&](std::string why) {
    k->later([self, why] { self->on_ad_failed_to_show.raise(why); });
  };
  if (!loaded_) return fail(NOT_READY);
  // Comes after the readiness check and before the other failures: a show that fails on the
  // profile switch or a busy stage spends the ad.
  loaded_ = false;
  if (k->behaviour().fail_show) return fail(k->behaviour().error_text);
  AdStage::OverlayHandlers h;
  // Taken at show time, so a profile changed while the video runs does not alter what this ad pays
  // out.
  AdmobReward reward{k->stage().profile().reward_type, k->stage().profile().reward_amount};
  h.on_close = [self, reward](bool watched) {
    // The reward goes first, so a game that resumes on the closed event already has it. With the
    // default profile, closing after 3 seconds raises only the closed event.
    if (watched) self->on_user_earned_reward.raise(reward);
    self->on_ad_closed.raise();
  };
  if (!k->stage().open_overlay(overlay_for(FullScreenKind::Rewarded, unit_), std::move(h)))
    return fail(BUSY);
  k->later([self] { self->on_ad_opening.raise(); });
}

// ---- native ads ------------------------------------------------------------

AdmobAdLoader::AdmobAdLoader(AdmobKit& kit, std::string unit, bool unified_native)
    : AdObject(kit), unit_(std::move(unit)), unified_native_(unified_native) {}

void AdmobAdLoader::load_ad(const AdmobRequest& request) {
  AdmobKit* k = kit<AdmobKit>();
  if (!k) return;
  k->note("AdLoader.load_ad", AdmobKit::request_text(unit_, request));
  if (!unified_native_) return;  // a loader for no ad format loads nothing
  const std::string error = k->behaviour().error_text;
  k->after_load([self = shared_from_this(), error](bool filled) {
    // Fetched again rather than captured, because the kit may be gone by the time the result
    // arrives; then neither event is raised.
    AdmobKit* kit = self->kit<AdmobKit>();
    if (!kit) return;
    if (!filled) {
      self->on_ad_failed_to_load.raise(error);
      return;
    }
    // Only a filled load takes a serial, and the first is 1. The serial picks the texts and the
    // icon colour, so successive ads differ. The loader keeps no reference to the ad; handlers
    // that want it must hold the pointer.
    self->on_unified_native_ad_loaded.raise(
        std::make_shared<AdmobNativeAd>(*kit, self->unit_, kit->next_native_serial()));
  });
}

}  // namespace wh
