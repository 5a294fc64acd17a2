/*
 * Turns a JSON text into an AdProfile and refuses unknown settings, wrong types and numbers out of
 * range. load() reads the file and passes it to parse(), which has read_profile() walk the
 * sections. The readers report a problem by throwing ProfileError with the path of the bad value.
 * parse() catches it and returns the text as its error, and load() logs that and falls back on the
 * default profile.
 */
#include "platform/services/ad_profile.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.hpp"

namespace wh {
namespace {

using nlohmann::json;

// Indexed by the value of AdNetwork, so the order must match that enum. These are also the section
// keys of the JSON, and upper and lower case count.
constexpr std::string_view NETWORK_NAMES[AD_NETWORK_COUNT] = {"Admob", "Unity", "chartboost",
                                                              "facebook", "applovin"};

// Carries a problem from any depth of the readers up to parse(), which is the place that catches
// it.
struct ProfileError {
  std::string text;
};

[[noreturn]] void fail(const std::string& pointer, const std::string& problem) {
  throw ProfileError{pointer + ": " + problem};
}

float read_number(const json& v, const std::string& at, float min, float max) {
  if (!v.is_number()) fail(at, "must be a number");
  const double d = v.get<double>();
  // Both ends of the range are allowed. The check is made on the double, before narrowing to float
  // could round a value just outside onto the limit.
  if (!(d >= min && d <= max)) fail(at, fmt::format("must be from {} to {}", min, max));
  return float(d);
}

std::string read_text(const json& v, const std::string& at) {
  if (!v.is_string()) fail(at, "must be a text");
  return v.get<std::string>();
}

// Overwrites only the settings present in the section, so the rest keep what b already held. With
// placements null, a "placements" key is refused as an unknown setting.
void read_behaviour(const json& section, const std::string& at, AdBehaviour& b,
                    std::vector<std::string>* placements) {
  if (!section.is_object()) fail(at, "must be an object");
  for (auto it = section.begin(); it != section.end(); ++it) {
    const std::string& key = it.key();
    // Builds the path used in messages, so a bad rate under Admob is reported at
    // "/Admob/fill_rate".
    const std::string here = at + "/" + key;
    if (key == "fill_rate") {
      b.fill_rate = read_number(*it, here, 0, 1);
    } else if (key == "load_latency") {
      b.load_latency = read_number(*it, here, 0, 3600);
    } else if (key == "error_text") {
      b.error_text = read_text(*it, here);
    } else if (key == "fail_show") {
      if (!it->is_boolean()) fail(here, "must be true or false");
      b.fail_show = it->get<bool>();
    } else if (key == "placements" && placements) {
      if (!it->is_array()) fail(here, "must be a list of texts");
      // A given list replaces the earlier placements instead of adding to them.
      placements->clear();
      for (size_t i = 0; i < it->size(); ++i)
        placements->push_back(read_text((*it)[i], here + "/" + std::to_string(i)));
    } else {
      fail(here, "unknown setting");
    }
  }
}

int network_index(std::string_view key) {
  for (int i = 0; i < AD_NETWORK_COUNT; ++i)
    if (NETWORK_NAMES[i] == key) return i;
  return -1;
}

// A reward may give its type, its amount or both; whichever is missing keeps the profile's
// default.
void read_reward(const json& v, AdProfile& p) {
  if (!v.is_object()) fail("/reward", "must be an object");
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() == "type")
      p.reward_type = read_text(*it, "/reward/type");
    else if (it.key() == "amount")
      p.reward_amount = read_number(*it, "/reward/amount", 0, 1e9f);
    else
      fail("/reward/" + it.key(), "unknown setting");
  }
}

AdProfile read_profile(const json& root) {
  if (!root.is_object()) fail("", "the profile must be a JSON object");
  AdProfile p;
  // The shared section is applied before any network's own, wherever it stands in the text. With a
  // fill_rate of 0.5 under "all" and 1 under "Admob", Admob ends at 1 and the others at 0.5.
  if (root.contains("all"))
    for (AdBehaviour& b : p.networks) read_behaviour(root["all"], "/all", b, nullptr);
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    // A result of -1 means the key is no network, so it is tried as one of the general settings.
    // "all" was handled above and is let through.
    const int n = network_index(key);
    if (n >= 0)
      read_behaviour(*it, "/" + key, p.networks[size_t(n)],
                     n == int(AdNetwork::Unity) ? &p.unity_placements : nullptr);
    else if (key == "video_seconds")
      p.video_seconds = read_number(*it, "/video_seconds", 0, 3600);
    else if (key == "reward")
      read_reward(*it, p);
    else if (key != "all")
      fail("/" + key, "unknown setting");
  }
  return p;
}

}  // namespace

// Accepts a value outside the enum's range and answers "unknown" instead of reading past the
// table.
std::string_view ad_network_name(AdNetwork network) {
  const int i = int(network);
  return i >= 0 && i < AD_NETWORK_COUNT ? NETWORK_NAMES[i] : std::string_view("unknown");
}

std::optional<AdProfile> AdProfile::parse(std::string_view text, std::string& error) {
  // The last argument turns off the library's exceptions, so malformed text comes back as a
  // discarded value.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  try {
    return read_profile(root);
  } catch (const ProfileError& e) {
    error = e.text;
    return std::nullopt;
  }
}

AdProfile AdProfile::load(const std::filesystem::path& file) {
  std::error_code ec;
  // An empty path or a missing file is a normal case and gives the defaults without a log entry.
  if (file.empty() || !std::filesystem::exists(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  // This catches a file that exists but cannot be opened. An empty file gets past it and is then
  // reported by parse() as not valid JSON.
  if (!in) {
    Log::error("ads profile {}: cannot be read; using the default profile", file.string());
    return {};
  }
  std::string error;
  if (auto p = parse(text.str(), error)) {
    Log::info("ads profile {} loaded", file.string());
    return *p;
  }
  Log::error("ads profile {}: {}; using the default profile", file.string(), error);
  return {};
}

}  // namespace wh
