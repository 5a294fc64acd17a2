/*
 * Simulates ad objects whose calls are noted with the kit and whose answers come back as events.
 * The kit creates each ad under a shared pointer; load_ad sets loaded_ once the callback given to
 * after_load reports a fill, and show refuses until then. Full-screen ads go up as stage overlays
 * and need a new load after each show, while a banner stays loaded and can be shown repeatedly.
 * Callbacks test deliverable() when they run, so disposing the ad or losing its registered object
 * also silences answers already under way.
 */
#include "platform/services/facebook_kit.hpp"

#include <fmt/format.h>

#include "platform/core/object.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

AdAnchor anchor_of(FacebookAdPosition p) {
  switch (p) {
    case FacebookAdPosition::Custom:
      return AdAnchor::Custom;
    case FacebookAdPosition::Top:
      return AdAnchor::Top;
    case FacebookAdPosition::Bottom:
      return AdAnchor::Bottom;
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return AdAnchor::Top;
}

const char* position_text(FacebookAdPosition p) {
  switch (p) {
    case FacebookAdPosition::Custom:
      return "custom";
    case FacebookAdPosition::Top:
      return "top";
    case FacebookAdPosition::Bottom:
      return "bottom";
  }
  return "unknown";
}

}  // namespace

// ---- kit -------------------------------------------------------------------

FacebookKit::FacebookKit(World& world) : AdKit(world, AdNetwork::Facebook) {}

void FacebookKit::initialize() {
  note("initialize");
  initialized_ = true;
}

std::shared_ptr<FacebookAdView> FacebookKit::create_ad_view(std::string placement,
                                                            FacebookAdSize size) {
  note("AdView.create", fmt::format("placement={}, size={}", placement,
                                    size == FacebookAdSize::BannerHeight50 ? "banner_height_50"
                                                                           : "banner_height_90"));
  return std::make_shared<FacebookAdView>(*this, std::move(placement), size);
}

std::shared_ptr<FacebookInterstitial> FacebookKit::create_interstitial(std::string placement) {
  note("InterstitialAd.create", "placement=" + placement);
  return std::make_shared<FacebookInterstitial>(*this, std::move(placement));
}

std::shared_ptr<FacebookRewardedVideo> FacebookKit::create_rewarded_video(std::string placement,
                                                                          std::string user_id) {
  note("RewardedVideoAd.create", fmt::format("placement={}, user_id={}", placement, user_id));
  return std::make_shared<FacebookRewardedVideo>(*this, std::move(placement), std::move(user_id));
}

// ---- common ----------------------------------------------------------------

FacebookAd::FacebookAd(FacebookKit& kit, std::string kind, std::string placement)
    : AdObject(kit), kind_(std::move(kind)), placement_(std::move(placement)) {}

// Puts the ad's kind and placement in front, so a banner's load is noted as AdView.load_ad with
// its placement first. Without a kit the note is dropped.
void FacebookAd::note(const std::string& method, const std::string& extra) const {
  if (FacebookKit* k = fb())
    k->note(kind_ + "." + method, "placement=" + placement_ + (extra.empty() ? "" : ", " + extra));
}

void FacebookAd::register_object(Object& o) {
  note("register", "object=" + o.path());
  // Kept apart from object_ because an empty handle alone could not tell an ad that was never
  // registered, which may still deliver, from one whose object is gone.
  registered_ = true;
  object_ = ObjRef(&o);
}

void FacebookAd::dispose() {
  note("dispose");
  // Nothing here resets this flag, so a disposed ad can't be loaded or shown again. A second
  // dispose is noted and runs on_dispose again, which therefore has to tolerate repetition.
  disposed_ = true;
  on_dispose();
}

bool FacebookAd::deliverable() const {
  return !disposed_ && (!registered_ || object_.get() != nullptr);
}

// ---- banner ----------------------------------------------------------------

FacebookAdView::FacebookAdView(FacebookKit& kit, std::string placement, FacebookAdSize size)
    : FacebookAd(kit, "AdView", std::move(placement)), size_(size) {}

void FacebookAdView::load_ad() {
  note("load_ad");
  FacebookKit* k = fb();
  if (!k || disposed_) return;
  // Copied at the time of the request, so changing the behaviour's text before the answer arrives
  // does not change what this load reports.
  const std::string error = k->behaviour().error_text;
  // The callback shares ownership of the ad, which keeps it alive until the answer has run even if
  // the game drops its own pointer.
  k->after_load([self = shared_from_this(), error](bool filled) {
    if (!self->deliverable()) return;
    // A failed load leaves loaded_ as it was, so a banner from an earlier successful load can
    // still be shown.
    if (!filled) return self->on_did_fail_with_error.raise(error);
    self->loaded_ = true;
    self->on_did_load.raise();
  });
}

bool FacebookAdView::show(FacebookAdPosition position) {
  note("show", fmt::format("position={}", position_text(position)));
  FacebookKit* k = fb();
  if (!k || disposed_ || !loaded_) return false;
  take_off_screen();  // a second show moves the banner
  BannerModel m;
  m.network = AdNetwork::Facebook;
  m.anchor = anchor_of(position);
  m.height = size_ == FacebookAdSize::BannerHeight50 ? AdStage::BANNER_HEIGHT : 90.0f;
  // The click handler must not own the ad. Once the last shared pointer is gone, lock() gives null
  // and the click is ignored.
  std::weak_ptr<FacebookAdView> weak = weak_from_this();
  stage_id_ = k->stage().add_banner(m, [weak] {
    if (auto self = weak.lock(); self && self->deliverable()) self->on_did_click.raise();
  });
  k->later([self = shared_from_this()] {
    // Tested when the callback runs, so a banner taken down before then raises no impression.
    if (self->deliverable() && self->on_screen()) self->on_will_log_impression.raise();
  });
  return true;
}

// Zero means that no banner is up. The id is cleared even when the kit is gone, so on_screen()
// turns false and a repeated call returns at once.
void FacebookAdView::take_off_screen() {
  if (stage_id_ == 0) return;
  if (FacebookKit* k = fb()) k->stage().remove_banner(stage_id_);
  stage_id_ = 0;
}

void FacebookAdView::on_dispose() {
  loaded_ = false;
  take_off_screen();
}

// ---- interstitial ----------------------------------------------------------

FacebookInterstitial::FacebookInterstitial(FacebookKit& kit, std::string placement)
    : FacebookAd(kit, "InterstitialAd", std::move(placement)) {}

void FacebookInterstitial::load_ad() {
  note("load_ad");
  FacebookKit* k = fb();
  if (!k || disposed_) return;
  const std::string error = k->behaviour().error_text;
  k->after_load([self = shared_from_this(), error](bool filled) {
    if (!self->deliverable()) return;
    if (!filled) return self->on_did_fail_with_error.raise(error);
    self->loaded_ = true;
    // A successful load makes an ad that was already shown valid again.
    self->shown_ = false;
    self->on_did_load.raise();
  });
}

bool FacebookInterstitial::is_valid() {
  note("is_valid");
  return loaded_ && !shown_ && !disposed_;
}

bool FacebookInterstitial::show() {
  note("show");
  FacebookKit* k = fb();
  if (!k || !loaded_ || shown_ || disposed_) return false;
  // The load is spent from here on: if the simulated failure or the stage then refuses the show,
  // is_valid() stays false until another load succeeds.
  shown_ = true;
  if (k->behaviour().fail_show) return false;
  auto self = shared_from_this();
  OverlayModel m;
  m.network = AdNetwork::Facebook;
  m.placement = placement_;
  AdStage::OverlayHandlers h;
  // The handlers hold the ad by shared pointer, so it lives at least as long as the stage keeps
  // them.
  h.on_press = [self] {
    if (self->deliverable()) self->on_did_click.raise();
  };
  h.on_close = [self](bool) {
    if (!self->deliverable()) return;
    self->on_did_close.raise();
    // Tested again because an on_did_close handler may have disposed the ad or destroyed its
    // registered object.
    if (self->deliverable()) self->on_activity_destroyed.raise();
  };
  if (!k->stage().open_overlay(m, std::move(h))) return false;
  k->later([self] {
    if (self->deliverable()) self->on_will_log_impression.raise();
  });
  return true;
}

// ---- rewarded video --------------------------------------------------------

FacebookRewardedVideo::FacebookRewardedVideo(FacebookKit& kit, std::string placement,
                                             std::string user_id)
    : FacebookAd(kit, "RewardedVideoAd", std::move(placement)), user_id_(std::move(user_id)) {}

void FacebookRewardedVideo::load_ad() {
  note("load_ad");
  FacebookKit* k = fb();
  if (!k || disposed_) return;
  const std::string error = k->behaviour().error_text;
  k->after_load([self = shared_from_this(), error](bool filled) {
    if (!self->deliverable()) return;
    if (!filled) return self->on_did_fail_with_error.raise(error);
    self->loaded_ = true;
    self->shown_ = false;
    self->on_did_load.raise();
  });
}

bool FacebookRewardedVideo::is_valid() {
  note("is_valid");
  return loaded_ && !shown_ && !disposed_;
}

bool FacebookRewardedVideo::show() {
  note("show");
  FacebookKit* k = fb();
  if (!k || !loaded_ || shown_ || disposed_) return false;
  shown_ = true;
  // This failure is told by the return value alone; no error event is raised.
  if (k->behaviour().fail_show) return false;
  auto self = shared_from_this();
  OverlayModel m;
  m.network = AdNetwork::Facebook;
  m.kind = FullScreenKind::Rewarded;
  m.placement = placement_;
  AdStage::OverlayHandlers h;
  h.on_press = [self] {
    if (self->deliverable()) self->on_did_click.raise();
  };
  // Exactly one of the two reward events goes out if the ad is deliverable at closing. The test is
  // repeated before each later event, so a reward handler that disposes the ad also stops
  // on_did_close and on_activity_destroyed.
  h.on_close = [self](bool watched) {
    if (!self->deliverable()) return;
    if (watched)
      self->on_reward_validated.raise();
    else
      self->on_reward_not_validated.raise();
    if (self->deliverable()) self->on_did_close.raise();
    if (self->deliverable()) self->on_activity_destroyed.raise();
  };
  if (!k->stage().open_overlay(m, std::move(h))) return false;
  k->later([self] {
    if (self->deliverable()) self->on_will_log_impression.raise();
  });
  return true;
}

}  // namespace wh
