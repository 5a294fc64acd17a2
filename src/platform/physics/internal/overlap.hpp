#pragma once
// Whether two Bullet objects overlap, and which of their parts do: the test behind trigger
// events. Only overlap is wanted, so no contact points or depths are worked out.
#include <btBulletCollisionCommon.h>

#include <utility>
#include <vector>

namespace wh::detail {

// Child indices (-1 for an object that is not a compound) of the overlapping parts.
using PartPairs = std::vector<std::pair<int, int>>;
void overlapping_parts(const btCollisionObject& a, const btCollisionObject& b, PartPairs& out);

}  // namespace wh::detail
