/*
 * Converts shapes to and from their names and gives their half sizes. The enum value indexes the
 * name table, so both must keep the same order.
 */
#include "platform/render/primitive_shape.hpp"

namespace wh {
namespace {

constexpr const char* NAMES[PRIMITIVE_SHAPE_COUNT] = {"box",     "sphere", "cylinder",
                                                      "capsule", "plane",  "cone"};

}  // namespace

// The match is exact, so "Box" with a capital finds nothing.
std::optional<PrimitiveShape> primitive_from_name(std::string_view name) {
  for (int i = 0; i < PRIMITIVE_SHAPE_COUNT; ++i)
    if (name == NAMES[i]) return PrimitiveShape(i);
  return std::nullopt;
}

const char* primitive_name(PrimitiveShape shape) {
  return NAMES[int(shape)];
}

Vec3 primitive_half_extents(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Capsule:
      return {0.5f, 1.0f, 0.5f};
    case PrimitiveShape::Plane:
      return {0.5f, 0.0f, 0.5f};
    default:
      return Vec3(0.5f);
  }
}

}  // namespace wh
