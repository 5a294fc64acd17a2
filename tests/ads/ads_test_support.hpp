#pragma once
// A test world with the ad manager of the first scene: the manager, its four
// listeners below it and a consent dialog, with settings given per test, the
// networks' behaviour set before the manager starts, and readers of the log
// and the kits' call records.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/services/admob_kit.hpp"
#include "platform/services/applovin_kit.hpp"
#include "platform/services/chartboost_kit.hpp"
#include "platform/services/facebook_kit.hpp"
#include "platform/services/unity_kit.hpp"
#include "platform/store/store_system.hpp"
#include "support/test_world.hpp"

namespace wh::test {

// Bits for the five networks, in the order of AdNetworkPriorities.
enum NetworkBits : unsigned {
  ADMOB = 1u << 0,
  UNITY = 1u << 1,
  CHARTBOOST = 1u << 2,
  FACEBOOK = 1u << 3,
  APPLOVIN = 1u << 4,
  EVERY_NETWORK = 31,
};

struct SceneOptions {
  nlohmann::json settings = nlohmann::json::object();  // AdsManager fields
  bool unity_listener = true;                          // the "UnityAdsEventListener" object
  bool dialog = true;                                  // a consent dialog, inactive in the file
};

// The enable flag of each network, by bit.
inline nlohmann::json disabled_networks(unsigned bits) {
  nlohmann::json j = nlohmann::json::object();
  j["Enable_AdmobAdNetwork"] = !(bits & ADMOB);
  j["Enable_UnityAdNetwork"] = !(bits & UNITY);
  j["Enable_ChartboostAdNetwork"] = !(bits & CHARTBOOST);
  j["Enable_FaceBookAdNetwork"] = !(bits & FACEBOOK);
  j["Enable_ApplovinAdNetwork"] = !(bits & APPLOVIN);
  return j;
}

inline std::string manager_scene(const SceneOptions& o) {
  using nlohmann::json;
  json manager = o.settings;
  manager["type"] = "AdsManager";
  if (o.dialog) manager["GDPRDialoge"] = "Dialog";
  json children = json::array();
  if (o.unity_listener)
    children.push_back(
        {{"name", "UnityAdsEventListener"}, {"components", {{{"type", "UnityAdsEventListener"}}}}});
  children.push_back(
      {{"name", "ApplovinCustomEvents"}, {"components", {{{"type", "ApplovinCustomEvents"}}}}});
  children.push_back({{"name", "AdmobEvent"}, {"components", {{{"type", "AdmobEvent"}}}}});
  children.push_back(
      {{"name", "ChartboostEvent"}, {"components", {{{"type", "ChartboostEvent"}}}}});
  json objects = json::array();
  objects.push_back(
      {{"name", "Adsmanager"}, {"components", json::array({manager})}, {"children", children}});
  if (o.dialog) objects.push_back({{"name", "Dialog"}, {"active", false}});
  return json{{"objects", objects}}.dump();
}

class AdsWorld {
 public:
  // The scene after the first one is the ad test panel.
  AdsWorld() { w->set_build_order({"test-scene", "AdTest"}); }

  // The networks in `bits`: every load fills (or none does), after `latency` seconds.
  void fill(unsigned bits, bool filled, float latency = 1) {
    for (int i = 0; i < AD_NETWORK_COUNT; ++i) {
      if (!(bits & (1u << i))) continue;
      AdBehaviour& b = stage().profile().networks[size_t(i)];
      b.fill_rate = filled ? 1.0f : 0.0f;
      b.load_latency = latency;
    }
  }
  // A consent answer from an earlier start (-1 none yet, 0 declined, 1 agreed).
  void store_consent(int answer) {
    w->system<StoreSystem>().store().set(AdsManager::GDPR_KEY, answer);
  }
  int stored_consent() { return w->system<StoreSystem>().store().get(AdsManager::GDPR_KEY, -99); }

  // Loads the scene and runs the manager's first frame.
  AdsManager& start(const SceneOptions& o = {}) {
    w.load(manager_scene(o));
    w.step(1);
    return manager();
  }
  AdsManager& manager() { return *AdsManager::Instance; }

  AdStage& stage() { return w->system<AdStage>(); }
  AdmobKit& admob() { return w->system<AdmobKit>(); }
  UnityAdsKit& unity() { return w->system<UnityAdsKit>(); }
  ChartboostKit& chartboost() { return w->system<ChartboostKit>(); }
  FacebookKit& facebook() { return w->system<FacebookKit>(); }
  ApplovinKit& applovin() { return w->system<ApplovinKit>(); }

  // The captured log lines that contain `needle`, in order.
  static std::vector<std::string> lines(std::string_view needle) {
    std::vector<std::string> out;
    for (const LogLine& l : Log::captured())
      if (l.text.find(needle) != std::string::npos) out.push_back(l.text);
    return out;
  }
  // The network of the full-screen ad up now, or "none".
  std::string overlay_network() {
    const OverlayModel* o = stage().overlay();
    return o ? std::string(ad_network_name(o->network)) : "none";
  }

  TestWorld w;
};

}  // namespace wh::test
