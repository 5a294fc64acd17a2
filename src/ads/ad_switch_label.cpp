/*
 * Each update compares one network's enable flag with the value last written and rewrites the text
 * only when they differ, so a flag flipped from anywhere shows on the next update.
 */
#include "ads/ad_switch_label.hpp"

#include "ads/ads_manager.hpp"
#include "platform/ui/text.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AdSwitchLabel)

namespace {

// Names match by exact, case-sensitive spelling; the list in check() has to stay in step with this
// one.
const bool* flag_of(const AdsManager& m, const std::string& network) {
  if (network == "Admob") return &m.Enable_AdmobAdNetwork;
  if (network == "Unity") return &m.Enable_UnityAdNetwork;
  if (network == "chartboost") return &m.Enable_ChartboostAdNetwork;
  if (network == "facebook") return &m.Enable_FaceBookAdNetwork;
  if (network == "applovin") return &m.Enable_ApplovinAdNetwork;
  return nullptr;
}

}  // namespace

std::string AdSwitchLabel::check() const {
  static constexpr const char* NETWORKS[] = {"Admob", "Unity", "chartboost", "facebook",
                                             "applovin"};
  for (const char* n : NETWORKS)
    if (network == n) return {};
  return "unknown network '" + network + "' (Admob, Unity, chartboost, facebook or applovin)";
}

void AdSwitchLabel::update() {
  const AdsManager* m = AdsManager::Instance;
  Text* label = text.get();
  if (!m || !label) return;
  const bool* flag = flag_of(*m, network);
  // shown_ starts at -1, which equals neither 0 nor 1, so the first update that finds a flag
  // writes the text.
  if (!flag || int(*flag) == shown_) return;
  shown_ = int(*flag);
  label->text = network + (*flag ? ": on" : ": off");
}

}  // namespace wh
