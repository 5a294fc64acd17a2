#pragma once
// Overlay textures by id: pictures and glyph atlases the UI uploads, and the
// colour textures of render targets. Id 0 is a white pixel. Internal.
#include <cstdint>
#include <unordered_map>

#include "platform/render/draw2d.hpp"

namespace wh {

class TextureStore {
 public:
  TextureStore() = default;
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  void start();
  void release_all();
  TextureId create(int width, int height, TextureFormat format, const uint8_t* pixels, bool smooth);
  // Shows a texture someone else owns (a render target's); forget() before it goes.
  TextureId adopt(uint32_t gl_texture);
  void forget(TextureId id);
  void destroy(TextureId id);
  // The GL texture of an id: the white pixel for 0 or an unknown id.
  uint32_t gl_texture(TextureId id) const;

 private:
  struct Entry {
    uint32_t gl = 0;
    bool owned = false;
  };
  std::unordered_map<TextureId, Entry> entries_;
  uint32_t white_ = 0;
  TextureId next_ = 1;
};

}  // namespace wh
