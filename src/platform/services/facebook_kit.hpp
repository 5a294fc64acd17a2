#pragma once
// The simulated `facebook` audience SDK: banner ad views, interstitials and
// rewarded videos by placement id. Each ad object may be registered with a
// scene object; its callbacks stop when that object is gone.
#include <memory>
#include <string>

#include "platform/core/handle.hpp"
#include "platform/services/ad_event.hpp"
#include "platform/services/ad_kit.hpp"

namespace wh {

class Object;
class FacebookKit;

enum class FacebookAdSize { BannerHeight50, BannerHeight90 };
enum class FacebookAdPosition { Custom, Top, Bottom };

// What the three ad kinds share: placement, registration, disposal.
class FacebookAd : public AdObject {
 public:
  FacebookAd(FacebookKit& kit, std::string kind, std::string placement);
  const std::string& placement_id() const { return placement_; }
  void register_object(Object& o);
  void dispose();
  bool disposed() const { return disposed_; }

 protected:
  FacebookKit* fb() const { return kit<FacebookKit>(); }
  void note(const std::string& method, const std::string& extra = {}) const;
  // Callbacks go out only while the ad is not disposed and its registered object lives.
  bool deliverable() const;
  virtual void on_dispose() {}
  std::string kind_;
  std::string placement_;
  bool disposed_ = false;
  bool registered_ = false;
  ObjRef object_;
};

class FacebookAdView : public FacebookAd, public std::enable_shared_from_this<FacebookAdView> {
 public:
  FacebookAdView(FacebookKit& kit, std::string placement, FacebookAdSize size);

  void load_ad();
  // Puts a loaded banner on screen at `position`; false when not loaded.
  bool show(FacebookAdPosition position);
  bool loaded() const { return loaded_; }
  bool on_screen() const { return stage_id_ != 0; }

  AdEvent<> on_did_load;
  AdEvent<const std::string&> on_did_fail_with_error;
  AdEvent<> on_will_log_impression;
  AdEvent<> on_did_click;

 private:
  void on_dispose() override;
  void take_off_screen();
  FacebookAdSize size_;
  bool loaded_ = false;
  uint64_t stage_id_ = 0;
};

class FacebookInterstitial : public FacebookAd,
                             public std::enable_shared_from_this<FacebookInterstitial> {
 public:
  FacebookInterstitial(FacebookKit& kit, std::string placement);

  void load_ad();
  // Loaded and not shown yet.
  bool is_valid();
  // Shows it once; false when it is not valid or fails to show.
  bool show();

  AdEvent<> on_did_load;
  AdEvent<const std::string&> on_did_fail_with_error;
  AdEvent<> on_will_log_impression;
  AdEvent<> on_did_click;
  AdEvent<> on_did_close;
  AdEvent<> on_activity_destroyed;  // after on_did_close, when the ad's screen goes

 private:
  bool loaded_ = false;
  bool shown_ = false;
};

class FacebookRewardedVideo : public FacebookAd,
                              public std::enable_shared_from_this<FacebookRewardedVideo> {
 public:
  FacebookRewardedVideo(FacebookKit& kit, std::string placement, std::string user_id);

  void load_ad();
  bool is_valid();
  bool show();

  AdEvent<> on_did_load;
  AdEvent<const std::string&> on_did_fail_with_error;
  AdEvent<> on_will_log_impression;
  AdEvent<> on_did_click;
  // The server's answer on the reward: validated when the video was watched to
  // the end, not validated when it was closed early. Both come before on_did_close.
  AdEvent<> on_reward_validated;
  AdEvent<> on_reward_not_validated;
  AdEvent<> on_did_close;
  AdEvent<> on_activity_destroyed;

 private:
  std::string user_id_;
  bool loaded_ = false;
  bool shown_ = false;
};

class FacebookKit : public AdKit {
 public:
  explicit FacebookKit(World& world);

  void initialize();
  bool initialized() const { return initialized_; }

  std::shared_ptr<FacebookAdView> create_ad_view(std::string placement, FacebookAdSize size);
  std::shared_ptr<FacebookInterstitial> create_interstitial(std::string placement);
  std::shared_ptr<FacebookRewardedVideo> create_rewarded_video(std::string placement,
                                                               std::string user_id = {});

 private:
  bool initialized_ = false;
};

}  // namespace wh
