#pragma once
// The five ad networks by the game's own names; callers name the first
// network of an interstitial chain with one of them.
#include <string_view>

namespace wh {

enum class AdNetworkPriorities { Admob = 0, Unity = 1, chartboost = 2, facebook = 3, applovin = 4 };

std::string_view network_name(AdNetworkPriorities network);

}  // namespace wh
