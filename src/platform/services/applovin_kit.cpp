/*
 * Keeps one state per zone and ad kind, going from Idle to Loading to Ready and back, and reports
 * each outcome as a text word to a named scene object. load starts an idle entry and its
 * after_load callback settles it; show needs a Ready entry and opens an overlay on the stage.
 * Outcomes found inside show go through send, which defers them with later, while the load and
 * overlay callbacks call send_now directly.
 */
#include "platform/services/applovin_kit.hpp"

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {
std::string zone_name(std::string_view zone) {
  return zone.empty() ? std::string(ApplovinKit::DEFAULT_ZONE) : std::string(zone);
}
}  // namespace

ApplovinKit::ApplovinKit(World& world) : AdKit(world, AdNetwork::Applovin) {}

void ApplovinKit::initialize_sdk() {
  note("initialize_sdk");
  initialized_ = true;
}

void ApplovinKit::set_unity_ad_listener(std::string_view object_name) {
  note("set_unity_ad_listener", fmt::format("object={}", object_name));
  listener_ = object_name;
}

void ApplovinKit::set_has_user_consent(std::string_view consent) {
  note("set_has_user_consent", fmt::format("consent={}", consent));
  consent_ = consent;
}

// Finds or adds the entry; the same name has separate entries for plain and rewarded ads. The
// reference holds only until another entry is added, since that may move the vector's contents.
ApplovinKit::Zone& ApplovinKit::zone(std::string_view name, bool rewarded) {
  const std::string n = zone_name(name);
  for (Zone& z : zones_)
    if (z.name == n && z.rewarded == rewarded) return z;
  zones_.push_back({n, rewarded, State::Idle});
  return zones_.back();
}

void ApplovinKit::preload_interstitial(std::string_view z) {
  note("preload_interstitial", "zone=" + zone_name(z));
  load(z, false);
}

bool ApplovinKit::has_preloaded_interstitial(std::string_view z) {
  note("has_preloaded_interstitial", "zone=" + zone_name(z));
  // Asking about an unknown zone adds an Idle entry and answers false.
  return zone(z, false).state == State::Ready;
}

void ApplovinKit::show_interstitial(std::string_view z) {
  note("show_interstitial", "zone=" + zone_name(z));
  show(z, false);
}

void ApplovinKit::load_rewarded_interstitial(std::string_view z) {
  note("load_rewarded_interstitial", "zone=" + zone_name(z));
  load(z, true);
}

bool ApplovinKit::is_incent_interstitial_ready(std::string_view z) {
  note("is_incent_interstitial_ready", "zone=" + zone_name(z));
  return zone(z, true).state == State::Ready;
}

void ApplovinKit::show_rewarded_interstitial(std::string_view z) {
  note("show_rewarded_interstitial", "zone=" + zone_name(z));
  show(z, true);
}

void ApplovinKit::load(std::string_view z, bool rewarded) {
  Zone& entry = zone(z, rewarded);
  if (entry.state != State::Idle) return;  // one ad per zone, loading or ready
  entry.state = State::Loading;
  const std::string name = entry.name;
  after_load([this, name, rewarded](bool filled) {
    // Looked up again by name, because the reference taken in load may no longer be valid.
    Zone& e = zone(name, rewarded);
    if (e.state != State::Loading) return;
    e.state = filled ? State::Ready : State::Idle;
    // The failure words stand alone: the game compares one of them as a whole text.
    if (rewarded)
      send_now(filled ? LOADED_REWARDED : LOAD_REWARDED_FAILED);
    else
      send_now(filled ? LOADED_INTER : LOAD_INTER_FAILED);
  });
}

void ApplovinKit::show(std::string_view z, bool rewarded) {
  Zone& entry = zone(z, rewarded);
  const char* failed = rewarded ? DISPLAY_REWARDED_FAILED : DISPLAY_INTER_FAILED;
  if (entry.state != State::Ready) return send(failed);
  if (behaviour().fail_show) {
    // A simulated show failure uses the ad up, so the zone must be loaded again.
    entry.state = State::Idle;
    return send(failed);
  }
  OverlayModel m;
  m.network = AdNetwork::Applovin;
  m.kind = rewarded ? FullScreenKind::Rewarded : FullScreenKind::Interstitial;
  m.placement = entry.name;
  AdStage::OverlayHandlers h;
  h.on_press = [this] { send_now(CLICKED); };
  const AdProfile& p = stage().profile();
  // Built when the ad is shown, so a later profile change does not alter it. An amount of 10 and
  // the type "coins" give "REWARDAPPROVEDINFO|10|coins".
  const std::string approved =
      fmt::format("{}|{}|{}", REWARD_APPROVED_INFO, p.reward_amount, p.reward_type);
  // A rewarded ad sends two words on closing, the verdict first and the hidden word last; a plain
  // one sends only the hidden word.
  h.on_close = [this, rewarded, approved](bool watched) {
    if (!rewarded) return send_now(HIDDEN_INTER);
    send_now(watched ? approved : std::string(USER_CLOSED_EARLY));
    send_now(HIDDEN_REWARDED);
  };
  // When the stage refuses the overlay the entry stays Ready, so the same ad can be shown later.
  if (!stage().open_overlay(m, std::move(h))) return send(failed);
  entry.state = State::Idle;
  send(rewarded ? DISPLAYED_REWARDED : DISPLAYED_INTER);
}

void ApplovinKit::send(std::string word) {
  later([this, word = std::move(word)] { send_now(word); });
}

// Runs from the delivery queue only.
void ApplovinKit::send_now(const std::string& word) {
  // Recorded before delivery, so the list also holds words that reached no listener.
  events_sent_.push_back(word);
  if (listener_.empty()) return;
  // Looked up by name for each word, so the object may be created or replaced after the listener
  // was set.
  Object* target = world().find(listener_);
  if (!target) {
    Log::warning("applovin kit: no object named \"{}\" receives the event {}", listener_, word);
    return;
  }
  // A handler may add components to the object; call the ones there now.
  std::vector<Component*> receivers;
  for (const auto& c : target->components()) receivers.push_back(c.get());
  bool received = false;
  for (Component* c : receivers) {
    const Operation* op = c->type().find_operation(EVENT_OPERATION);
    // Components without a matching string operation are passed over; all that have one get the
    // word, not just the first.
    if (!op || op->arg != ArgKind::String) continue;
    received = true;
    op->call(*c, OpArg{word});
  }
  if (!received)
    Log::warning("applovin kit: \"{}\" has no component with {}(string)", listener_,
                 EVENT_OPERATION);
}

}  // namespace wh
