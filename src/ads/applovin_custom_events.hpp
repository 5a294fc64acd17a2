#pragma once
// Receives the applovin SDK's events, which it sends as text words to the
// scene object named "ApplovinCustomEvents". Logs them, and preloads the next
// interstitial or rewarded video when one has been closed. Only the failed
// interstitial load is matched as the whole text; every other word may appear
// anywhere in it.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class ApplovinCustomEvents : public Component {
  WH_COMPONENT(ApplovinCustomEvents)
 public:
  static void register_operations(Operations<ApplovinCustomEvents>& ops);

  void onAppLovinEventReceived(std::string ev);

 private:
  static void interstitial_event(const std::string& ev);
  static void rewarded_event(const std::string& ev);
};

}  // namespace wh
