/*
 * Simulates placements that move between Idle, Loading and Ready, with the outcomes of loads and
 * shows broadcast to listeners. initialize adds the profile's placements and loads the idle ones;
 * a show returns its placement to Idle, so initialize has to run again before the next show. The
 * banner has its own flags: banner_show needs a Ready placement unless that banner is already
 * loaded, and it does not use the placement up. Listeners are held through weak tokens, so they
 * may come and go between a request and its answer.
 */
#include "platform/services/unity_kit.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/world.hpp"

namespace wh {
namespace {

// Indexed by the enum's integer value, so the order must match UnityBannerPosition, and the bound
// of 7 in banner_set_position must match the number of entries.
constexpr const char* POSITION_NAMES[] = {"top_left",    "top_center",    "top_right",
                                          "bottom_left", "bottom_center", "bottom_right",
                                          "center"};

AdAnchor anchor_of(UnityBannerPosition p) {
  switch (p) {
    case UnityBannerPosition::TopLeft:
      return AdAnchor::TopLeft;
    case UnityBannerPosition::TopCenter:
      return AdAnchor::Top;
    case UnityBannerPosition::TopRight:
      return AdAnchor::TopRight;
    case UnityBannerPosition::BottomLeft:
      return AdAnchor::BottomLeft;
    case UnityBannerPosition::BottomCenter:
      return AdAnchor::Bottom;
    case UnityBannerPosition::BottomRight:
      return AdAnchor::BottomRight;
    case UnityBannerPosition::Center:
      return AdAnchor::Centre;
  }
  return AdAnchor::Bottom;
}

// A placement record carries no ad kind, so the kind is inferred from the id, ignoring case:
// "RewardedVideo" becomes "rewardedvideo" and matches, while "video" does not.
bool looks_rewarded(std::string_view id) {
  std::string lower(id);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return lower.find("reward") != std::string::npos;
}

}  // namespace

const char* unity_show_result_name(UnityShowResult result) {
  switch (result) {
    case UnityShowResult::Failed:
      return "Failed";
    case UnityShowResult::Skipped:
      return "Skipped";
    case UnityShowResult::Finished:
      return "Finished";
  }
  return "Failed";
}

UnityAdsKit::UnityAdsKit(World& world) : AdKit(world, AdNetwork::Unity) {}

// Walks a copy of the list, because a callback may add or remove listeners and so invalidate
// iterators into listeners_. A listener added during the pass hears only later broadcasts. Tokens
// are locked just before each call, so a listener destroyed earlier in the same pass is skipped.
template <class F>
void UnityAdsKit::to_listeners(F&& f) {
  const auto now = listeners_;
  for (const auto& token : now)
    if (auto l = token.lock()) f(**l);
}

void UnityAdsKit::initialize(std::string_view game_id, bool test_mode) {
  note("initialize", fmt::format("game_id={}, test_mode={}", game_id, bool_text(test_mode)));
  initialized_ = true;
  test_mode_ = test_mode;
  // The lookup keeps ids unique when initialize is called again, and leaves the state of known
  // placements alone.
  for (const std::string& id : stage().profile().unity_placements)
    if (!find(id)) placements_.push_back({id, State::Idle});
  for (Placement& p : placements_)
    if (p.state == State::Idle) load(p);
}

void UnityAdsKit::load(Placement& p) {
  p.state = State::Loading;
  const std::string id = p.id;
  const std::string error = behaviour().error_text;
  // Captures the id and not the Placement, since a later push_back into placements_ may move the
  // records and leave a pointer dangling.
  after_load([this, id, error](bool filled) {
    Placement* q = find(id);
    if (!q) return;
    // Set before the listeners are told, so one that calls show from on_unity_ads_ready finds the
    // placement Ready. A failed load falls back to Idle, where the next initialize picks it up.
    q->state = filled ? State::Ready : State::Idle;
    if (filled)
      to_listeners([&](UnityAdsListener& l) { l.on_unity_ads_ready(id); });
    else
      to_listeners([&](UnityAdsListener& l) { l.on_unity_ads_did_error(error); });
  });
}

UnityAdsKit::Placement* UnityAdsKit::find(std::string_view id) {
  for (Placement& p : placements_)
    if (p.id == id) return &p;
  return nullptr;
}

void UnityAdsKit::add_listener(UnityAdsListener& listener) {
  note("add_listener");
  auto token = listener.listener_token();
  std::erase_if(listeners_, [](const auto& t) { return t.expired(); });
  // Tokens are compared by the shared pointer behind them, so adding the same listener twice still
  // gives it one call per event.
  for (const auto& t : listeners_)
    if (t.lock() == token.lock()) return;
  listeners_.push_back(token);
}

void UnityAdsKit::remove_listener(UnityAdsListener& listener) {
  note("remove_listener");
  auto mine = listener.listener_token().lock();
  std::erase_if(listeners_, [&](const auto& t) { return t.expired() || t.lock() == mine; });
}

bool UnityAdsKit::is_ready(std::string_view placement_id) {
  note("is_ready", fmt::format("placement={}", placement_id));
  const Placement* p = find(placement_id);
  return p && p->state == State::Ready;
}

// Uses two passes, so the error has gone round the listeners before the first Failed result is
// sent.
void UnityAdsKit::fail_show(const std::string& placement, const std::string& message) {
  later([this, placement, message] {
    to_listeners([&](UnityAdsListener& l) { l.on_unity_ads_did_error(message); });
    to_listeners([&](UnityAdsListener& l) {
      l.on_unity_ads_did_finish(placement, UnityShowResult::Failed);
    });
  });
}

void UnityAdsKit::show(std::string_view placement_id) {
  note("show", fmt::format("placement={}", placement_id));
  const std::string id(placement_id);
  Placement* p = find(id);
  // Before initialisation the SDK knows no placements yet: they are only not ready.
  if (!p && initialized_) return fail_show(id, fmt::format("Placement '{}' does not exist", id));
  if (!p) return fail_show(id, fmt::format("Placement '{}' is not ready", id));
  if (p->state != State::Ready)
    return fail_show(id, fmt::format("Placement '{}' is not ready", id));
  if (behaviour().fail_show) {
    // A simulated failure uses the placement up. The refusals for a missing or unready placement
    // and for a busy stage leave the state alone, so a Ready placement stays showable after those.
    p->state = State::Idle;
    return fail_show(id, behaviour().error_text);
  }
  OverlayModel m;
  m.network = AdNetwork::Unity;
  m.kind = looks_rewarded(id) ? FullScreenKind::Rewarded : FullScreenKind::Interstitial;
  m.placement = id;
  AdStage::OverlayHandlers h;
  h.on_close = [this, id](bool watched) {
    const UnityShowResult r = watched ? UnityShowResult::Finished : UnityShowResult::Skipped;
    to_listeners([&](UnityAdsListener& l) { l.on_unity_ads_did_finish(id, r); });
  };
  if (!stage().open_overlay(m, std::move(h)))
    return fail_show(id, "Another full-screen ad is showing");
  p->state = State::Idle;  // shown once; initialize loads it again
  later([this, id] { to_listeners([&](UnityAdsListener& l) { l.on_unity_ads_did_start(id); }); });
}

// A gdpr record with consent set to true is noted as "category=gdpr, consent=true". Records are
// appended, so a second one of the same category does not replace the first.
void UnityAdsKit::set_meta_data(const UnityMetaData& data) {
  std::string args = "category=" + data.category;
  for (const auto& [key, value] : data.entries) args += fmt::format(", {}={}", key, value);
  note("set_meta_data", args);
  meta_data_.push_back(data);
}

void UnityAdsKit::banner_set_position(UnityBannerPosition position) {
  const int i = int(position);
  note("Banner.set_position",
       fmt::format("position={}", i >= 0 && i < 7 ? POSITION_NAMES[i] : "unknown"));
  // Only stored: a banner already up keeps its anchor until it is hidden and shown again, because
  // banner_on does nothing while one is on screen.
  banner_position_ = position;
}

void UnityAdsKit::banner_show(std::string_view placement_id) {
  note("Banner.show", fmt::format("placement={}", placement_id));
  const std::string id(placement_id);
  // A loaded banner returns without a look at the placement's state, so it can be shown again even
  // after that placement was used for a full-screen ad.
  if (banner_loaded_ && banner_placement_ == id) return banner_on();
  const Placement* p = find(id);
  const bool fails = !p || p->state != State::Ready || behaviour().fail_show;
  if (fails) {
    const std::string message = behaviour().fail_show
                                    ? behaviour().error_text
                                    : fmt::format("Banner placement '{}' is not ready", id);
    later([this, message] {
      to_listeners([&](UnityAdsListener& l) { l.on_unity_ads_did_error(message); });
    });
    return;
  }
  banner_placement_ = id;
  banner_loaded_ = false;
  banner_loading_ = true;
  later([this, id] {
    // If the same banner is requested twice before loading ends, the first callback clears
    // banner_loading_ and the second one stops here.
    if (!banner_loading_ || banner_placement_ != id) return;  // hidden or replaced meanwhile
    banner_loading_ = false;
    banner_loaded_ = true;
    banner_on();
  });
}

void UnityAdsKit::banner_on() {
  if (banner_stage_id_ != 0) return;
  BannerModel m;
  m.network = AdNetwork::Unity;
  m.anchor = anchor_of(banner_position_);
  m.width = 320;
  m.height = AdStage::BANNER_HEIGHT;
  banner_stage_id_ = stage().add_banner(m);
}

void UnityAdsKit::banner_hide(bool destroy) {
  note("Banner.hide", fmt::format("destroy={}", bool_text(destroy)));
  // Cancels a load under way, whose callback tests this flag. Without destroy, banner_loaded_
  // stays set and banner_show puts the same banner back at once.
  banner_loading_ = false;
  if (banner_stage_id_ != 0) stage().remove_banner(banner_stage_id_);
  banner_stage_id_ = 0;
  if (destroy) banner_loaded_ = false;
}

bool UnityAdsKit::banner_is_loaded() {
  note("Banner.is_loaded");
  return banner_loaded_;
}

}  // namespace wh
