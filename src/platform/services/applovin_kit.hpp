#pragma once
// The simulated `applovin` SDK: an interstitial and a rewarded (incentivised)
// interstitial per zone, and events sent as text words to the operation
// `onAppLovinEventReceived(string)` of the components of a scene object named
// by the game. The words carry no error text: a failed load is the bare word.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_kit.hpp"

namespace wh {

class ApplovinKit : public AdKit {
 public:
  static constexpr const char* EVENT_OPERATION = "onAppLovinEventReceived";
  static constexpr const char* DEFAULT_ZONE = "default";
  // The event words. A rewarded approval carries "|amount|type" after its word.
  static constexpr const char* LOADED_INTER = "LOADEDINTER";
  static constexpr const char* LOAD_INTER_FAILED = "LOADINTERFAILED";
  static constexpr const char* DISPLAYED_INTER = "DISPLAYEDINTER";
  static constexpr const char* DISPLAY_INTER_FAILED = "DISPLAYINTERFAILED";
  static constexpr const char* HIDDEN_INTER = "HIDDENINTER";
  static constexpr const char* CLICKED = "CLICKED";
  static constexpr const char* LOADED_REWARDED = "LOADEDREWARDED";
  static constexpr const char* LOAD_REWARDED_FAILED = "LOADREWARDEDFAILED";
  static constexpr const char* DISPLAYED_REWARDED = "DISPLAYEDREWARDED";
  static constexpr const char* DISPLAY_REWARDED_FAILED = "DISPLAYREWARDEDFAILED";
  static constexpr const char* REWARD_APPROVED_INFO = "REWARDAPPROVEDINFO";
  static constexpr const char* USER_CLOSED_EARLY = "USERCLOSEDEARLY";
  static constexpr const char* HIDDEN_REWARDED = "HIDDENREWARDED";

  explicit ApplovinKit(World& world);

  void initialize_sdk();
  bool initialized() const { return initialized_; }
  // The scene object whose components receive the event words.
  void set_unity_ad_listener(std::string_view object_name);
  void set_has_user_consent(std::string_view consent);  // "true" or "false"
  const std::string& user_consent() const { return consent_; }

  // An empty zone is the default zone.
  void preload_interstitial(std::string_view zone = {});
  bool has_preloaded_interstitial(std::string_view zone = {});
  void show_interstitial(std::string_view zone = {});
  void load_rewarded_interstitial(std::string_view zone = {});
  bool is_incent_interstitial_ready(std::string_view zone = {});
  void show_rewarded_interstitial(std::string_view zone = {});

  // Every event word sent so far, in order (the test panel shows them).
  const std::vector<std::string>& events_sent() const { return events_sent_; }

 private:
  enum class State { Idle, Loading, Ready };
  struct Zone {
    std::string name;
    bool rewarded = false;
    State state = State::Idle;
  };
  Zone& zone(std::string_view name, bool rewarded);
  void load(std::string_view zone, bool rewarded);
  void show(std::string_view zone, bool rewarded);
  void send(std::string word);
  void send_now(const std::string& word);

  bool initialized_ = false;
  std::string listener_;
  std::string consent_;
  std::vector<Zone> zones_;
  std::vector<std::string> events_sent_;
};

}  // namespace wh
