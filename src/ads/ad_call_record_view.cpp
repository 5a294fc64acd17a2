/*
 * Each update finds the chosen network's kit, compares its call record with the counts seen last
 * time and rewrites the label when they differ. The text is built from the tail of the record,
 * under a heading with the total.
 */
#include "ads/ad_call_record_view.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/services/admob_kit.hpp"
#include "platform/services/applovin_kit.hpp"
#include "platform/services/chartboost_kit.hpp"
#include "platform/services/facebook_kit.hpp"
#include "platform/services/unity_kit.hpp"
#include "platform/ui/text.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AdCallRecordView)

namespace {
constexpr const char* NETWORKS[] = {"Admob", "Unity", "chartboost", "facebook", "applovin"};
}

std::string AdCallRecordView::check() const {
  if (lines < 1) return "lines must be at least 1";
  // These spellings must match the ones kit() compares with, or a name could pass here and yet
  // find no kit.
  if (std::find(std::begin(NETWORKS), std::end(NETWORKS), network) == std::end(NETWORKS))
    return "unknown network '" + network + "' (Admob, Unity, chartboost, facebook or applovin)";
  return {};
}

// The kit of the network, made on first use like any service.
AdKit* AdCallRecordView::kit() const {
  World& w = world();
  if (network == "Admob") return &w.system<AdmobKit>();
  if (network == "Unity") return &w.system<UnityAdsKit>();
  if (network == "chartboost") return &w.system<ChartboostKit>();
  if (network == "facebook") return &w.system<FacebookKit>();
  if (network == "applovin") return &w.system<ApplovinKit>();
  return nullptr;
}

void AdCallRecordView::update() {
  const AdKit* k = kit();
  Text* label = text.get();
  // Leaves before the seen counts are stored, so a label that appears later still gets its text.
  if (!k || !label) return;
  const AdCallRecord& record = k->record();
  // Both counts are needed: when an old call is dropped as a new one comes in, the size stays the
  // same and only the dropped count moves. Both start at SIZE_MAX, so an empty record is drawn
  // once too.
  if (record.size() == seen_size_ && record.dropped() == seen_dropped_) return;
  seen_size_ = record.size();
  seen_dropped_ = record.dropped();
  label->text = render();
}

std::string AdCallRecordView::render() const {
  const AdKit* k = kit();
  if (!k) return {};
  const auto& calls = k->record().calls();
  // Dropped calls still count: 50 kept and 10 dropped read as 60 calls.
  const size_t total = calls.size() + k->record().dropped();
  std::string out = fmt::format("{}: {} calls", network, total);
  const size_t shown = std::min(calls.size(), size_t(std::max(lines, 1)));
  // With 12 calls and 6 lines this runs from index 6 to 11. As `shown` is never more than the
  // size, the subtraction cannot wrap below zero.
  for (size_t i = calls.size() - shown; i < calls.size(); ++i) {
    const AdCall& c = calls[i];
    out += fmt::format("\n{:7.2f} {}({})", c.time, c.name, c.args);
  }
  return out;
}

}  // namespace wh
