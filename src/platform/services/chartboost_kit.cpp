/*
 * Simulates interstitials held per location, each Idle, Loading or Cached, and tells the game
 * about them through events. start_cache does the loading for both an explicit request and the
 * automatic refill after a close. show_interstitial uses up a cached ad and wires the overlay's
 * press and close to events; its own results are deferred with later, so they are not raised
 * inside the call.
 */
#include "platform/services/chartboost_kit.hpp"

#include <fmt/format.h>

#include "platform/core/world.hpp"

namespace wh {

ChartboostKit::ChartboostKit(World& world) : AdKit(world, AdNetwork::Chartboost) {}

void ChartboostKit::create_with_app_id(std::string_view app_id, std::string_view app_signature) {
  note("create_with_app_id",
       fmt::format("app_id={}, app_signature=({} characters)", app_id, app_signature.size()));
  created_ = true;
}

void ChartboostKit::add_data_use_consent(ChartboostGdpr consent) {
  std::string text =
      consent == ChartboostGdpr::Behavioral ? "gdpr=behavioral" : "gdpr=non_behavioral";
  note("add_data_use_consent", text);
  // Appended without a duplicate check, so repeated or changed consents all stay, in order.
  consents_.push_back(std::move(text));
}

void ChartboostKit::add_data_use_consent(ChartboostCcpa consent) {
  std::string text =
      consent == ChartboostCcpa::OptInSale ? "ccpa=opt_in_sale" : "ccpa=opt_out_sale";
  note("add_data_use_consent", text);
  consents_.push_back(std::move(text));
}

// Adds an Idle entry for a name not seen before, even when only has_interstitial asks. Adding one
// may invalidate references returned earlier.
ChartboostKit::Location& ChartboostKit::location(std::string_view name) {
  for (Location& l : locations_)
    if (l.name == name) return l;
  locations_.push_back({std::string(name), State::Idle});
  return locations_.back();
}

void ChartboostKit::cache_interstitial(std::string_view where) {
  note("cache_interstitial", fmt::format("location={}", where));
  start_cache(where);
}

void ChartboostKit::start_cache(std::string_view where) {
  Location& l = location(where);
  if (l.state != State::Idle) return;
  l.state = State::Loading;
  const std::string name(where);
  // Taken when the load starts, so a later change of the simulated behaviour does not alter this
  // load's error.
  const std::string error = behaviour().error_text;
  after_load([this, name, error](bool filled) {
    // Found again by name because locations_ may have grown since the request.
    Location& loc = location(name);
    if (loc.state != State::Loading) return;
    loc.state = filled ? State::Cached : State::Idle;
    if (filled)
      did_cache_interstitial.raise(name);
    else
      did_fail_to_load_interstitial.raise(name, error);
  });
}

bool ChartboostKit::has_interstitial(std::string_view where) {
  note("has_interstitial", fmt::format("location={}", where));
  return location(where).state == State::Cached;
}

void ChartboostKit::fail(const std::string& where, const std::string& error) {
  later([this, where, error] { did_fail_to_load_interstitial.raise(where, error); });
}

void ChartboostKit::show_interstitial(std::string_view where) {
  note("show_interstitial", fmt::format("location={}", where));
  const std::string name(where);
  Location& l = location(where);
  if (l.state != State::Cached) return fail(name, "No ad cached for this location");
  if (behaviour().fail_show) {
    // The ad is lost with the failed show; the location must be cached again.
    l.state = State::Idle;
    return fail(name, behaviour().error_text);
  }
  OverlayModel m;
  m.network = AdNetwork::Chartboost;
  m.placement = name;
  AdStage::OverlayHandlers h;
  h.on_press = [this, name] { did_click_interstitial.raise(name); };
  h.on_close = [this, name](bool) {
    did_close_interstitial.raise(name);
    did_dismiss_interstitial.raise(name);
    // Comes after both events, so a handler that already started a cache leaves the state Loading
    // and this call does nothing.
    if (auto_cache_) start_cache(name);
  };
  // A refused overlay leaves the location Cached, so the ad can still be shown afterwards.
  if (!stage().open_overlay(m, std::move(h)))
    return fail(name, "Another full-screen ad is showing");
  l.state = State::Idle;
  later([this, name] { did_display_interstitial.raise(name); });
}

void ChartboostKit::set_auto_cache_ads(bool on) {
  note("set_auto_cache_ads", fmt::format("on={}", bool_text(on)));
  // Read when an ad closes, so a change made while one is open still counts. Turning it on does
  // not start a load by itself.
  auto_cache_ = on;
}

}  // namespace wh
