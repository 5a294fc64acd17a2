/*
 * Gives each enumerator's own spelling as text, the same names the call record view accepts. A
 * value outside the five comes back as "unknown".
 */
#include "ads/ad_network_priorities.hpp"

namespace wh {

std::string_view network_name(AdNetworkPriorities network) {
  switch (network) {
    case AdNetworkPriorities::Admob:
      return "Admob";
    case AdNetworkPriorities::Unity:
      return "Unity";
    case AdNetworkPriorities::chartboost:
      return "chartboost";
    case AdNetworkPriorities::facebook:
      return "facebook";
    case AdNetworkPriorities::applovin:
      return "applovin";
  }
  return "unknown";
}

}  // namespace wh
