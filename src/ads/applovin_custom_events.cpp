/*
 * Turns the applovin SDK's text events into log lines and keeps its ads stocked. Every event
 * passes through both the interstitial and the rewarded matcher, and each acts on the first word
 * it finds. A closed ad triggers the load of the next one, which completes the cycle begun by the
 * show methods of AdsManager.
 */
#include "ads/applovin_custom_events.hpp"

#include "ads/ads_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/applovin_kit.hpp"

namespace wh {

WH_REGISTER_COMPONENT(ApplovinCustomEvents)

namespace {

bool has(const std::string& ev, std::string_view word) {
  return ev.find(word) != std::string::npos;
}

// Writes nothing when there is no manager or its debug flag is off; the preloads do not depend on
// either.
void log_line(std::string_view text) {
  AdsManager* m = AdsManager::instance();
  if (m && m->debugLogEnable) Log::info("{}", text);
}

}  // namespace

void ApplovinCustomEvents::register_operations(Operations<ApplovinCustomEvents>& ops) {
  ops.add(ApplovinKit::EVENT_OPERATION, &ApplovinCustomEvents::onAppLovinEventReceived);
}

void ApplovinCustomEvents::onAppLovinEventReceived(std::string ev) {
  interstitial_event(ev);
  rewarded_event(ev);
}

void ApplovinCustomEvents::interstitial_event(const std::string& ev) {
  if (has(ev, "DISPLAYEDINTER")) {
    log_line("Applovin interstitial is shown now");
  } else if (has(ev, "HIDDENINTER")) {
    log_line("Applovin interstitial was closed");
    wh::world().system<ApplovinKit>().preload_interstitial();
  } else if (has(ev, "LOADEDINTER")) {
    log_line("Applovin interstitial ad was successfully loaded.");
  } else if (ev == "LOADINTERFAILED") {
    log_line("Applovin interstitial ad failed to load.");
  }
}

// The loaded and failed words cannot be confused: "LOADREWARDEDFAILED" has no "ED" after "LOAD",
// so it does not contain "LOADEDREWARDED".
void ApplovinCustomEvents::rewarded_event(const std::string& ev) {
  if (has(ev, "REWARDAPPROVEDINFO")) {
    log_line("Applovin Rewarded ad display");
  } else if (has(ev, "LOADEDREWARDED")) {
    log_line("Applovin rewarded video was successfully loaded.");
  } else if (has(ev, "LOADREWARDEDFAILED")) {
    log_line("Applovin rewarded video failed to load.");
  } else if (has(ev, "HIDDENREWARDED")) {
    log_line("Applovin rewarded video was closed");
    wh::world().system<ApplovinKit>().load_rewarded_interstitial();
  }
}

}  // namespace wh
