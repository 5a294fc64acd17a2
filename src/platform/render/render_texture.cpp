/*
 * Registers the render texture component and accepts sides from 1 to MAX_SIZE, both ends included.
 */
#include "platform/render/render_texture.hpp"

#include <string>

namespace wh {

WH_REGISTER_COMPONENT(RenderTexture)

std::string RenderTexture::check() const {
  if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE)
    return "render texture size " + std::to_string(width) + " x " + std::to_string(height) +
           " is outside 1.." + std::to_string(MAX_SIZE);
  return {};
}

}  // namespace wh
