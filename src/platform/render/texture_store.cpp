/*
 * Hands out ids for GL textures and remembers whether the store owns each one. create() uploads a
 * texture the store must delete, while adopt() merely lists one that belongs to someone else.
 * gl_texture() turns an id back into a GL name and falls back on the white pixel, which exists
 * only after start().
 */
#include "platform/render/texture_store.hpp"

#include "platform/render/gl.hpp"

namespace wh {

TextureStore::~TextureStore() {
  release_all();
}

void TextureStore::start() {
  release_all();
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Deletes the owned textures and leaves adopted ones to their owners. next_ is not reset, so an id
// from before a restart resolves to the white pixel and not to a newer texture.
void TextureStore::release_all() {
  for (auto& [id, e] : entries_)
    if (e.owned && e.gl) glDeleteTextures(1, &e.gl);
  entries_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

TextureId TextureStore::create(int width, int height, TextureFormat format, const uint8_t* pixels,
                               bool smooth) {
  // An empty picture gets id 0, which draws as the white pixel.
  if (width <= 0 || height <= 0) return 0;
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Rows come without padding. An Alpha8 picture 3 pixels wide has 3 bytes per row, but the
  // default alignment of 4 would skip a byte after each row and skew the picture. The default is
  // put back after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format == TextureFormat::Alpha8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // Reads the single channel as alpha and the colour as white, so a shader written for RGBA can
    // tint glyphs without a special case.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (smooth) {
    // Mipmaps are built from the uploaded pixels, so this has to follow glTexImage2D; the
    // trilinear filter below needs them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  const TextureId id = next_++;
  entries_[id] = {tex, true};
  return id;
}

TextureId TextureStore::adopt(uint32_t gl_texture) {
  const TextureId id = next_++;
  entries_[id] = {gl_texture, false};
  return id;
}

// Drops the entry without touching the GL texture, which suits adopted ones.
void TextureStore::forget(TextureId id) {
  entries_.erase(id);
}

// Deletes the GL texture only if the store owns it; an unknown id is ignored.
void TextureStore::destroy(TextureId id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (it->second.owned && it->second.gl) glDeleteTextures(1, &it->second.gl);
  entries_.erase(it);
}

uint32_t TextureStore::gl_texture(TextureId id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? white_ : it->second.gl;
}

}  // namespace wh
