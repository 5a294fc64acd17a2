/*
 * Gathers 2D triangles in memory and draws them over the frame in the order they were given.
 * begin() sets the size and empties the lists, triangles() appends to them, and flush() uploads
 * all vertices at once, draws run by run and empties the lists again. start() must have succeeded
 * before flush().
 */
#include "platform/render/overlay_pass.hpp"

#include "platform/render/gl.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/shaders.hpp"
#include "platform/render/texture_store.hpp"

namespace wh {

OverlayPass::~OverlayPass() {
  release();
}

bool OverlayPass::start(std::string* error) {
  release();
  if (!program_.build("overlay", shaders::OVERLAY_VS, shaders::OVERLAY_FS, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  // The attributes read a Vertex2D as two Vec2 and then four floats, at byte offsets 0, 8 and 16.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<const void*>(sizeof(Vec2)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<const void*>(sizeof(Vec2) * 2));
  glBindVertexArray(0);
  return true;
}

void OverlayPass::release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  vao_ = buffer_ = 0;
  program_.release();
}

void OverlayPass::begin(Vec2 size) {
  size_ = size;
  vertices_.clear();
  runs_.clear();
}

void OverlayPass::triangles(const Vertex2D* vertices, size_t count, TextureId texture) {
  // Drops a trailing incomplete triangle: 8 vertices become 6.
  count -= count % 3;
  if (count == 0) return;
  // Only the latest run can grow. Textures A, A, B, A give three runs, since joining the last A to
  // the first would draw it beneath B.
  if (!runs_.empty() && runs_.back().texture == texture)
    runs_.back().count += count;
  else
    runs_.push_back({texture, vertices_.size(), count});
  // Must follow the run's entry, which takes the vertex count before this insert as its start.
  vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void OverlayPass::flush(const TextureStore& textures, RenderStats& stats) {
  if (vertices_.empty()) return;
  program_.use();
  program_.set("u_size", size_);
  program_.set("u_texture", 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex2D)), vertices_.data(),
               GL_STREAM_DRAW);
  // Order alone decides what is on top, and either winding shows. Both settings stay off on
  // return; MeshPass turns them on again in draw_opaque().
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The frame stays opaque: screenshots must not turn see-through under the UI.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glActiveTexture(GL_TEXTURE0);
  for (const Run& r : runs_) {
    glBindTexture(GL_TEXTURE_2D, textures.gl_texture(r.texture));
    glDrawArrays(GL_TRIANGLES, GLint(r.first), GLsizei(r.count));
    ++stats.draw_calls;
  }
  // Without this, later clears and draws would leave the alpha channel untouched.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  vertices_.clear();
  runs_.clear();
}

}  // namespace wh
