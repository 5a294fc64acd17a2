/*
 * Draws a scene texture over the bound target with a single triangle that needs no vertex buffer.
 * start() must succeed before draw(), which leaves depth testing, blending and the stencil test
 * off.
 */
#include "platform/render/post_pass.hpp"

#include "platform/render/gl.hpp"
#include "platform/render/shaders.hpp"

namespace wh {

PostPass::~PostPass() {
  release();
}

bool PostPass::start(std::string* error) {
  release();
  if (!program_.build("post", shaders::POST_VS, shaders::POST_FS, error)) return false;
  glGenVertexArrays(1, &vao_);  // the triangle comes from gl_VertexID
  return true;
}

void PostPass::release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
  program_.release();
}

void PostPass::draw(uint32_t scene_texture, int width, int height) {
  program_.use();
  // The number of the texture unit, matching GL_TEXTURE0 below, not a texture name.
  program_.set("u_scene", 0);
  program_.set("u_texel", Vec2(1.0f / float(width), 1.0f / float(height)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_texture);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
}

}  // namespace wh
