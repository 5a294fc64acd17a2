#pragma once
// The simulated `Admob` SDK: banner views, interstitials, rewarded ads and
// native ads through an ad loader. Requests carry text extras ("npa").
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/services/ad_event.hpp"
#include "platform/services/ad_kit.hpp"

namespace wh {

class Object;
class AdmobKit;

enum class AdmobAdSize { Banner, SmartBanner };  // 320 x 50; full width x 50
enum class AdmobAdPosition {
  Custom,
  Top,
  Bottom,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  Centre
};

struct AdmobRequest {
  std::vector<std::pair<std::string, std::string>> extras;
  AdmobRequest& add_extra(std::string key, std::string value) {
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
};

struct AdmobReward {
  std::string type;
  double amount = 0;
};

// A picture an ad hands to the game (the native ad's icon and logo).
struct AdImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows from the top
};

class AdmobBannerView : public AdObject, public std::enable_shared_from_this<AdmobBannerView> {
 public:
  AdmobBannerView(AdmobKit& kit, std::string unit, AdmobAdSize size, AdmobAdPosition position);

  // A loaded banner is on screen unless hidden; it stays there until destroyed.
  void load_ad(const AdmobRequest& request);
  void show();
  void hide();
  void destroy();

  const std::string& unit_id() const { return unit_; }
  bool loaded() const { return loaded_; }
  bool on_screen() const { return stage_id_ != 0; }
  bool destroyed() const { return destroyed_; }

  AdEvent<> on_ad_loaded;
  AdEvent<const std::string&> on_ad_failed_to_load;  // the error message
  AdEvent<> on_ad_opening;
  AdEvent<> on_ad_closed;
  AdEvent<> on_ad_leaving_application;

 private:
  void refresh();
  void pressed();
  std::string unit_;
  AdmobAdSize size_;
  AdmobAdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  uint64_t stage_id_ = 0;
};

class AdmobInterstitial : public AdObject, public std::enable_shared_from_this<AdmobInterstitial> {
 public:
  AdmobInterstitial(AdmobKit& kit, std::string unit);

  void load_ad(const AdmobRequest& request);
  bool is_loaded();
  // Shows the loaded ad once; nothing when not loaded.
  void show();
  void destroy();
  const std::string& unit_id() const { return unit_; }

  AdEvent<> on_ad_loaded;
  AdEvent<const std::string&> on_ad_failed_to_load;
  AdEvent<> on_ad_opening;
  AdEvent<> on_ad_closed;
  AdEvent<> on_ad_leaving_application;

 private:
  std::string unit_;
  bool loaded_ = false;
  bool destroyed_ = false;
};

class AdmobRewardedAd : public AdObject, public std::enable_shared_from_this<AdmobRewardedAd> {
 public:
  AdmobRewardedAd(AdmobKit& kit, std::string unit);

  void load_ad(const AdmobRequest& request);
  bool is_loaded();
  // Shows the loaded ad once; failures arrive as on_ad_failed_to_show.
  void show();
  const std::string& unit_id() const { return unit_; }

  AdEvent<> on_ad_loaded;
  AdEvent<const std::string&> on_ad_failed_to_load;
  AdEvent<> on_ad_opening;
  AdEvent<const std::string&> on_ad_failed_to_show;
  // Before on_ad_closed, when the video was watched to the end.
  AdEvent<const AdmobReward&> on_user_earned_reward;
  AdEvent<> on_ad_closed;

 private:
  std::string unit_;
  bool loaded_ = false;
};

class AdmobNativeAd : public AdObject {
 public:
  AdmobNativeAd(AdmobKit& kit, std::string unit, uint64_t serial);

  AdImage get_icon_texture();
  AdImage get_ad_choices_logo_texture();
  std::string get_headline_text();
  std::string get_call_to_action_text();
  std::string get_advertiser_text();
  // The game's objects that show the ad's parts, so the SDK counts impressions and clicks.
  bool register_icon_image_object(Object& o);
  bool register_ad_choices_logo_object(Object& o);
  bool register_headline_text_object(Object& o);
  bool register_call_to_action_object(Object& o);
  bool register_advertiser_text_object(Object& o);

  // What the ad shows, without a call being recorded (drawing, tests).
  const std::string& headline() const { return headline_; }
  const std::string& call_to_action() const { return call_to_action_; }
  const std::string& advertiser() const { return advertiser_; }
  // The registered objects: icon, AdChoices logo, headline, call to action, advertiser.
  const ObjRef* registered() const { return registered_; }

 private:
  bool register_part(int part, const char* call, Object& o);
  std::string unit_;
  uint64_t serial_;
  std::string headline_, call_to_action_, advertiser_;
  ObjRef registered_[5];
};

class AdmobAdLoader : public AdObject, public std::enable_shared_from_this<AdmobAdLoader> {
 public:
  AdmobAdLoader(AdmobKit& kit, std::string unit, bool unified_native);

  void load_ad(const AdmobRequest& request);
  const std::string& unit_id() const { return unit_; }

  AdEvent<std::shared_ptr<AdmobNativeAd>> on_unified_native_ad_loaded;
  AdEvent<const std::string&> on_ad_failed_to_load;

 private:
  std::string unit_;
  bool unified_native_;
};

class AdmobKit : public AdKit {
 public:
  explicit AdmobKit(World& world);

  void initialize(std::string_view app_id);
  bool initialized() const { return initialized_; }

  std::shared_ptr<AdmobBannerView> create_banner_view(std::string unit, AdmobAdSize size,
                                                      AdmobAdPosition position);
  std::shared_ptr<AdmobInterstitial> create_interstitial(std::string unit);
  std::shared_ptr<AdmobRewardedAd> create_rewarded_ad(std::string unit);
  // The loader of unified native ads for `unit`.
  std::shared_ptr<AdmobAdLoader> create_ad_loader(std::string unit, bool unified_native = true);

  // For the ad objects.
  static std::string request_text(const std::string& unit, const AdmobRequest& request);
  uint64_t next_native_serial() { return ++native_serial_; }

 private:
  bool initialized_ = false;
  uint64_t native_serial_ = 0;
};

}  // namespace wh
