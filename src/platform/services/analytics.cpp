/*
 * Checks analytics events and passes them to a store, and prints a stored file as text. The level
 * calls and custom_event() all go through send(), which checks the parameter names and appends the
 * event with the current time. events() reads them back through the same store, while
 * print_analytics() needs no Analytics object and opens its own read-only store on the file.
 */
#include "platform/services/analytics.hpp"

#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/analytics_store.hpp"

namespace wh {
namespace {

bool has_control_character(std::string_view s) {
  // Unsigned, so that bytes of UTF-8 text, 0x80 and up, pass; as negative signed values they would
  // count as below 0x20.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

bool valid_name(std::string_view s) {
  return !s.empty() && !has_control_character(s);
}

// Stored text printed as is when it is plain ASCII, else as an escaped JSON
// string, so that an edited file cannot send control sequences to a terminal.
std::string printable(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c >= 0x7f)
      return nlohmann::json(s).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  return s;
}

nlohmann::json params_json(const AnalyticsParams& params) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [name, value] : params) {
    // Widening the float directly would print 0.10000000149011612, so it goes through its shortest
    // text.
    if (const float* f = std::get_if<float>(&value))
      j[name] = std::stod(fmt::format("{}", *f));  // 0.1f prints as 0.1
    else
      std::visit([&](const auto& v) { j[name] = v; }, value);
  }
  return j;
}

}  // namespace

Analytics::Analytics(World& world) {
  const auto& dir = world.config().data_dir;
  if (dir.empty()) {
    Log::warning("analytics: no data directory; events are kept in memory only");
  } else {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    file_ = dir / FILE_NAME;
  }
  store_ = std::make_unique<AnalyticsStore>(file_);
}

Analytics::~Analytics() = default;

bool Analytics::level_start(std::string_view level_name, const AnalyticsParams& params) {
  AnalyticsParams all = params;
  // Set last, so the argument wins over a level name the caller also put in the parameters.
  all.insert_or_assign(LEVEL_NAME, std::string(level_name));
  return send(LEVEL_START, all);
}

bool Analytics::level_complete(std::string_view level_name, const AnalyticsParams& params) {
  AnalyticsParams all = params;
  all.insert_or_assign(LEVEL_NAME, std::string(level_name));
  return send(LEVEL_COMPLETE, all);
}

bool Analytics::custom_event(std::string_view event_name, const AnalyticsParams& params) {
  // Only custom names need this check, as the level events use fixed names.
  if (!valid_name(event_name)) {
    Log::error("analytics: refused a custom event with an empty or unprintable name");
    return false;
  }
  return send(event_name, params);
}

bool Analytics::send(std::string_view event, const AnalyticsParams& params) {
  // Checked before anything is appended, so one bad name refuses the whole event.
  for (const auto& [name, value] : params)
    if (!valid_name(name)) {
      Log::error("analytics: event \"{}\" refused: a parameter name is empty or unprintable",
                 event);
      return false;
    }
  return store_->append(AnalyticsStore::now_text(), event, params);
}

std::vector<AnalyticsEvent> Analytics::events() const {
  std::vector<AnalyticsEvent> out;
  if (!store_->read_all(out)) Log::error("analytics: cannot read events: {}", store_->error());
  return out;
}

int print_analytics(const std::filesystem::path& data_dir, std::ostream& out) {
  const std::filesystem::path file = data_dir / Analytics::FILE_NAME;
  std::error_code ec;
  // No file yet means no events, which gives 0; -1 is kept for a file that cannot be read.
  if (!std::filesystem::exists(file, ec)) return 0;
  AnalyticsStore store(file, AnalyticsStore::Mode::ReadOnly);
  std::vector<AnalyticsEvent> events;
  if (!store.ok() || !store.read_all(events)) {
    out << "analytics: " << store.error() << '\n';
    return -1;
  }
  for (const AnalyticsEvent& e : events)
    out << printable(e.time) << ' ' << printable(e.event) << ' '
        << params_json(e.parameters).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace)
        << '\n';
  return int(events.size());
}

}  // namespace wh
