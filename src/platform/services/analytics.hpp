#pragma once
// The analytics service: standard level events and custom events with a
// parameter table, kept in `<data_dir>/analytics.sqlite` (the `wildhaul
// analytics` command prints them). Reached as `world.system<Analytics>()`.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/system.hpp"
#include "platform/services/analytics_event.hpp"

namespace wh {

class AnalyticsStore;
class World;

class Analytics : public System {
 public:
  static constexpr const char* FILE_NAME = "analytics.sqlite";
  static constexpr const char* LEVEL_START = "level_start";
  static constexpr const char* LEVEL_COMPLETE = "level_complete";
  static constexpr const char* LEVEL_NAME = "level_name";  // the level's name in a standard event

  explicit Analytics(World& world);
  ~Analytics() override;

  // The standard level events: stored as "level_start" / "level_complete" with
  // the level's name as "level_name" beside the given parameters.
  bool level_start(std::string_view level_name, const AnalyticsParams& params = {});
  bool level_complete(std::string_view level_name, const AnalyticsParams& params = {});
  // A custom event; its name must be non-empty text without control characters.
  bool custom_event(std::string_view event_name, const AnalyticsParams& params = {});

  // Every stored event, oldest first (also those of earlier runs).
  std::vector<AnalyticsEvent> events() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  bool send(std::string_view event, const AnalyticsParams& params);

  std::filesystem::path file_;
  std::unique_ptr<AnalyticsStore> store_;
};

// Prints the events stored in `data_dir`, oldest first, one line each:
// "<time> <event> <parameters as JSON>". Returns the number printed, or -1
// (and a line on `out`) when the file exists but cannot be read. Never
// creates or changes the file.
int print_analytics(const std::filesystem::path& data_dir, std::ostream& out);

}  // namespace wh
