#pragma once
// The simulated `Unity` ads SDK: placements the SDK loads by itself after
// initialisation and reports through its listeners, shows by placement id,
// a banner and consent metadata.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/ad_kit.hpp"

namespace wh {

enum class UnityShowResult { Failed, Skipped, Finished };
// "Failed", "Skipped", "Finished".
const char* unity_show_result_name(UnityShowResult result);

enum class UnityBannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
  Center
};

// The SDK's listener interface. A listener that is destroyed stops receiving
// callbacks without having to remove itself.
class UnityAdsListener {
 public:
  UnityAdsListener() : token_(std::make_shared<UnityAdsListener*>(this)) {}
  virtual ~UnityAdsListener() = default;
  UnityAdsListener(const UnityAdsListener&) = delete;
  UnityAdsListener& operator=(const UnityAdsListener&) = delete;

  virtual void on_unity_ads_ready(const std::string& placement_id) = 0;
  virtual void on_unity_ads_did_error(const std::string& message) = 0;
  virtual void on_unity_ads_did_start(const std::string& placement_id) = 0;
  virtual void on_unity_ads_did_finish(const std::string& placement_id, UnityShowResult result) = 0;

  std::weak_ptr<UnityAdsListener*> listener_token() const { return token_; }

 private:
  std::shared_ptr<UnityAdsListener*> token_;
};

// A metadata record handed to the SDK ("gdpr" with "consent" = "true").
struct UnityMetaData {
  std::string category;
  std::vector<std::pair<std::string, std::string>> entries;
  explicit UnityMetaData(std::string c) : category(std::move(c)) {}
  UnityMetaData& set(std::string key, std::string value) {
    entries.emplace_back(std::move(key), std::move(value));
    return *this;
  }
};

class UnityAdsKit : public AdKit {
 public:
  explicit UnityAdsKit(World& world);

  // Starts loading every placement of the profile that is not ready or loading;
  // calling it again loads anew the placements that were shown or failed.
  void initialize(std::string_view game_id, bool test_mode);
  bool initialized() const { return initialized_; }
  bool test_mode() const { return test_mode_; }
  void add_listener(UnityAdsListener& listener);
  void remove_listener(UnityAdsListener& listener);

  bool is_ready(std::string_view placement_id);
  // Shows a ready placement once; otherwise the listeners hear an error and
  // the result Failed.
  void show(std::string_view placement_id);
  void set_meta_data(const UnityMetaData& data);
  const std::vector<UnityMetaData>& meta_data() const { return meta_data_; }

  void banner_set_position(UnityBannerPosition position);
  // Loads the banner of a ready placement and puts it on screen.
  void banner_show(std::string_view placement_id);
  // Takes it off screen; with `destroy` it must be loaded again.
  void banner_hide(bool destroy = false);
  bool banner_is_loaded();
  bool banner_on_screen() const { return banner_stage_id_ != 0; }

 private:
  enum class State { Idle, Loading, Ready };
  struct Placement {
    std::string id;
    State state = State::Idle;
  };
  Placement* find(std::string_view id);
  void load(Placement& p);
  void fail_show(const std::string& placement, const std::string& message);
  void banner_on();
  template <class F>
  void to_listeners(F&& f);

  bool initialized_ = false;
  bool test_mode_ = false;
  std::vector<Placement> placements_;
  std::vector<std::weak_ptr<UnityAdsListener*>> listeners_;
  std::vector<UnityMetaData> meta_data_;
  UnityBannerPosition banner_position_ = UnityBannerPosition::BottomCenter;
  std::string banner_placement_;
  bool banner_loaded_ = false;
  bool banner_loading_ = false;
  uint64_t banner_stage_id_ = 0;
};

}  // namespace wh
