/*
 * Draws soft dark patches under eligible shapes in one instanced batch. start() builds the shader
 * and a vertex array pairing a static quad with a per-instance buffer of Blob records, and must
 * succeed before draw() is used. Each draw() filters the frame's items by casts_blob(), layer and
 * frustum into blobs_, uploads that list and draws it twice under a stencil test. The stencil must
 * already hold 0 wherever a blob may land, and the GL state is left at fixed values, not at what
 * the caller had set.
 */
#include "platform/render/blob_pass.hpp"

#include <algorithm>

#include "platform/render/frustum.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/renderer.hpp"

namespace wh {
namespace {

constexpr float DARKNESS = 0.45f;
// Blob size over the shape's footprint: a square one needs more to reach
// past its corners.
constexpr float SPREAD_ROUND = 1.25f;
constexpr float SPREAD_SQUARE = 1.6f;
constexpr float LIFT = 0.03f;  // metres above the lowest point
constexpr float MIN_HEIGHT_RATIO = 0.15f;
constexpr float MAX_FOOTPRINT = 15.0f;  // half size, metres

}  // namespace

BlobPass::~BlobPass() {
  release();
}

bool BlobPass::start(std::string* error) {
  release();
  if (!program_.build("blob", shaders::BLOB_VS, shaders::BLOB_FS, error)) return false;
  const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &corners_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glEnableVertexAttribArray(1);
  // Attributes 1 and 2 read one Blob each, so their offsets and stride must follow that struct's
  // layout; the divisor of 1 advances them per instance instead of per corner.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Blob), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Blob),
                        reinterpret_cast<const void*>(sizeof(Vec4)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return true;
}

void BlobPass::release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  GLuint buffers[2] = {corners_, instances_};
  // Both buffers are generated together, so testing one name covers the pair.
  if (corners_) glDeleteBuffers(2, buffers);
  vao_ = corners_ = instances_ = 0;
  program_.release();
}

bool BlobPass::casts_blob(const DrawItem& it) {
  if (!it.blob || it.transparent || it.shape == PrimitiveShape::Plane) return false;
  // Half sizes of 2 by 0.2 by 1 give a footprint of 2, which needs a half height of 0.3, so that
  // shape is too flat for a blob.
  const float footprint = std::max(it.half.x, it.half.z);
  return footprint <= MAX_FOOTPRINT && it.half.y >= MIN_HEIGHT_RATIO * footprint;
}

void BlobPass::draw(const std::vector<DrawItem>& items, const ViewSetup& view, RenderStats& stats) {
  blobs_.clear();
  const Frustum frustum(view.view_proj);
  for (const DrawItem& it : items) {
    if (!casts_blob(it) || !((view.culling_mask >> (it.layer & 31)) & 1)) continue;
    const float spread = it.shape == PrimitiveShape::Box ? SPREAD_SQUARE : SPREAD_ROUND;
    // A box with half sizes 1 and 2 gets 1.7 and 3.3: scaled by 1.6, plus a 0.1 m margin that
    // keeps thin shapes visible.
    const Vec2 half = Vec2(it.half.x, it.half.z) * spread + Vec2(0.1f);
    const Vec3 centre{it.centre.x, it.centre.y - it.half.y + LIFT, it.centre.z};
    if (!frustum.sees(centre, std::max(half.x, half.y))) continue;
    blobs_.push_back({Vec4(centre, DARKNESS), half});
  }
  if (blobs_.empty()) return;
  program_.use();
  program_.set("u_view_proj", view.view_proj);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const GLsizeiptr bytes = GLsizeiptr(blobs_.size() * sizeof(Blob));
  // Allocating fresh storage first lets the driver keep the old contents for draws still in flight
  // instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, blobs_.data());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls blobs towards the viewer, so they win the depth test against the
  // ground just below them.
  glPolygonOffset(-1.0f, -2.0f);
  glEnable(GL_BLEND);
  // Multiplies the colour already there by the shader's output, so a blob tints the ground rather
  // than covering it.
  glBlendFunc(GL_DST_COLOR, GL_ZERO);
  // Each pixel is darkened by the first blob that reaches it: solid middles
  // first, then the soft rims where no middle lies.
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 0, 0xff);
  // A drawn pixel's count leaves 0, so later blobs and the second pass fail the test there.
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  for (int core = 1; core >= 0; --core) {
    program_.set("u_core", core);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(blobs_.size()));
    ++stats.draw_calls;
  }
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace wh
