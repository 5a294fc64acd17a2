#pragma once
// The primitive shapes the world is built from, in the object's own units
// (scale them with the node):
//   box       a 1 x 1 x 1 cube centred on the node
//   sphere    diameter 1
//   cylinder  diameter 1, height 1 along y
//   capsule   diameter 1, height 2 along y, with round ends
//   cone      base of diameter 1 at y = -0.5, tip at y = +0.5
//   plane     1 x 1 in x-z, facing +y, seen from above only
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/math.hpp"

namespace wh {

enum class PrimitiveShape : uint8_t { Box, Sphere, Cylinder, Capsule, Plane, Cone };
inline constexpr int PRIMITIVE_SHAPE_COUNT = 6;

std::optional<PrimitiveShape> primitive_from_name(std::string_view name);
const char* primitive_name(PrimitiveShape shape);
// Half the size of the shape's box in its own units.
Vec3 primitive_half_extents(PrimitiveShape shape);

}  // namespace wh
