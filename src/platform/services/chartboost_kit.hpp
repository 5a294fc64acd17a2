#pragma once
// The simulated `chartboost` SDK: start-up with the app id and signature,
// data-use consents, and interstitials cached and shown by location.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_event.hpp"
#include "platform/services/ad_kit.hpp"

namespace wh {

enum class ChartboostGdpr { NonBehavioral, Behavioral };
enum class ChartboostCcpa { OptOutSale, OptInSale };

class ChartboostKit : public AdKit {
 public:
  static constexpr const char* DEFAULT_LOCATION = "Default";

  explicit ChartboostKit(World& world);

  // The signature is a credential: the call record keeps only its length.
  void create_with_app_id(std::string_view app_id, std::string_view app_signature);
  bool created() const { return created_; }
  void add_data_use_consent(ChartboostGdpr consent);
  void add_data_use_consent(ChartboostCcpa consent);
  // The consents received so far, as "gdpr=behavioral", "ccpa=opt_in_sale".
  const std::vector<std::string>& consents() const { return consents_; }

  // Starts caching an interstitial for `location` unless one is cached or loading.
  void cache_interstitial(std::string_view location = DEFAULT_LOCATION);
  bool has_interstitial(std::string_view location = DEFAULT_LOCATION);
  void show_interstitial(std::string_view location = DEFAULT_LOCATION);
  // With auto-caching on, a shown interstitial is replaced by a new one at once.
  void set_auto_cache_ads(bool on);
  bool auto_cache_ads() const { return auto_cache_; }

  AdEvent<const std::string&> did_cache_interstitial;  // location
  // Location and error; also raised when a show finds nothing cached or fails.
  AdEvent<const std::string&, const std::string&> did_fail_to_load_interstitial;
  AdEvent<const std::string&> did_display_interstitial;
  AdEvent<const std::string&> did_click_interstitial;
  AdEvent<const std::string&> did_close_interstitial;
  AdEvent<const std::string&> did_dismiss_interstitial;

 private:
  enum class State { Idle, Loading, Cached };
  struct Location {
    std::string name;
    State state = State::Idle;
  };
  Location& location(std::string_view name);
  void start_cache(std::string_view location);
  void fail(const std::string& location, const std::string& error);

  bool created_ = false;
  bool auto_cache_ = false;
  std::vector<std::string> consents_;
  std::vector<Location> locations_;
};

}  // namespace wh
