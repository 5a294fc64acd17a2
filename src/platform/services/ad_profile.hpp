#pragma once
// How the simulated ad networks behave: per network, the share of load
// requests that fill, how long a load takes, the error text of a failed load
// and a switch that makes every show fail. The default fills every request
// after about one second.
//
// A profile file (`<data_dir>/ads_profile.json`) may set any part of it:
//   {
//     "all":      {"fill_rate": 1, "load_latency": 1, "error_text": "No fill", "fail_show": false},
//     "Admob":    {"fill_rate": 0.5},
//     "Unity":    {"load_latency": 3, "placements": ["Banner", "video", "rewardedVideo"]},
//     "chartboost": {}, "facebook": {}, "applovin": {},
//     "video_seconds": 5,
//     "reward": {"type": "coins", "amount": 10}
//   }
// "all" applies to every network first; a network's own section then overrides it.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

enum class AdNetwork { Admob = 0, Unity = 1, Chartboost = 2, Facebook = 3, Applovin = 4 };
inline constexpr int AD_NETWORK_COUNT = 5;

// "Admob", "Unity", "chartboost", "facebook", "applovin": the game's own names.
std::string_view ad_network_name(AdNetwork network);

struct AdBehaviour {
  float fill_rate = 1;                 // 0..1, drawn per load from the world's random source
  float load_latency = 1;              // seconds of unscaled time from a load call to its result
  std::string error_text = "No fill";  // the message of a load that does not fill
  bool fail_show = false;  // every show fails (with error_text where the SDK reports one)
};

struct AdProfile {
  static constexpr const char* FILE_NAME = "ads_profile.json";

  std::array<AdBehaviour, AD_NETWORK_COUNT> networks{};
  // A full-screen ad counts as watched to the end once it has been up this long.
  float video_seconds = 5;
  std::string reward_type = "coins";
  float reward_amount = 10;
  // The placements the simulated Unity dashboard offers.
  std::vector<std::string> unity_placements{"Banner", "video", "rewardedVideo"};

  AdBehaviour& of(AdNetwork n) { return networks[size_t(n)]; }
  const AdBehaviour& of(AdNetwork n) const { return networks[size_t(n)]; }

  // A profile from JSON text; nullopt with one message ("/Admob/fill_rate: ...") when bad.
  static std::optional<AdProfile> parse(std::string_view text, std::string& error);
  // The profile of `file` when it exists, else the default; a bad file is
  // logged as an error and gives the default.
  static AdProfile load(const std::filesystem::path& file);
};

}  // namespace wh
