/*
 * Draws the casters' depth as the sun sees it into a depth-only framebuffer and publishes the
 * result through ViewLighting. render() first checks that shadows are wanted, then has ensure()
 * make or reuse the GL objects, asks light_matrix() for the projection and draws through the mesh
 * pass. The order matters because light_matrix() divides by size_, which is zero until ensure()
 * has succeeded. The lighting fields are written last, so an early return leaves them as they
 * were.
 */
#include "platform/render/shadow_map.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/render/gl.hpp"
#include "platform/render/mesh_pass.hpp"
#include "platform/render/quality.hpp"
#include "platform/render/renderer.hpp"

namespace wh {
namespace {
constexpr float LIGHT_DEPTH = ShadowMap::CASTER_DEPTH;
}

ShadowMap::~ShadowMap() {
  release();
}

// Zeroes the names after deleting them, so a second call does nothing and ensure() sees that there
// is no map. A size_ of 0 also marks the map as unusable.
void ShadowMap::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  size_ = depth_bits_ = 0;
}

bool ShadowMap::ensure(int size, int depth_bits) {
  if (fbo_ && size == size_ && depth_bits == depth_bits_) return true;
  release();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // A request for 16 bits or fewer gets a 16-bit map, anything higher a 24-bit one.
  glTexImage2D(GL_TEXTURE_2D, 0, depth_bits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
               size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler returns the result of the depth test instead of the
  // depth, and the linear filter can then blend neighbouring results into a softer edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // The framebuffer has no colour attachment, so colour drawing and reading are switched off; some
  // drivers would otherwise report it as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    // Dropping the half-made objects leaves fbo_ at 0, so the next call tries again from the
    // start.
    release();
    return false;
  }
  size_ = size;
  depth_bits_ = depth_bits;
  return true;
}

Mat4 ShadowMap::light_matrix(const ViewSetup& view, Vec3 sun_dir, float distance) const {
  // For a distance of 100 the square is 120 wide and centred 50 ahead of the camera. When the view
  // runs parallel to the square, that covers from 10 behind the camera to 110 ahead.
  const float half = distance * 0.6f;
  const Vec3 centre = view.position + view.forward * (distance * 0.5f);
  // A sun almost straight overhead is nearly parallel to the Y axis, and lookAt cannot build a
  // sideways axis from two parallel vectors, so Z serves as up instead.
  const Vec3 up = std::abs(sun_dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 light_view = glm::lookAtLH(Vec3(0), sun_dir, up);
  // Move the square in whole texels so shadow edges do not crawl as the camera moves.
  Vec4 c = light_view * Vec4(centre, 1.0f);
  const float texel = 2.0f * half / float(size_);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // The depth range is lopsided along sun_dir: 400 before the centre, to catch tall or distant
  // casters, but only 100 beyond it.
  const Mat4 proj = glm::orthoLH_NO(c.x - half, c.x + half, c.y - half, c.y + half,
                                    c.z - LIGHT_DEPTH, c.z + LIGHT_DEPTH * 0.25f);
  return proj * light_view;
}

void ShadowMap::render(MeshPass& meshes, const std::vector<DrawItem>& items, const ViewSetup& view,
                       const QualitySettings& quality, ViewLighting& lighting, RenderStats& stats) {
  if (quality.shadow_map_size <= 0 || glm::length(lighting.sun_color) <= 0) return;
  if (!ensure(quality.shadow_map_size, quality.shadow_depth_bits)) return;
  const Mat4 light_vp = light_matrix(view, lighting.sun_dir, quality.shadow_distance);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the sun, so that lit surfaces do not shadow
  // themselves through rounding.
  glPolygonOffset(1.5f, 3.0f);
  meshes.draw_depth(items, light_vp, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  lighting.shadow_taps = quality.shadow_taps;
  lighting.shadow_texel = 1.0f / float(size_);
  lighting.shadow_vp = light_vp;
  lighting.shadow_texture = texture_;
  stats.shadow_map_size = size_;
}

}  // namespace wh
