#include "platform/render/particle_pass.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/object.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

ParticlePass::~ParticlePass() {
  release();
}

bool ParticlePass::start(std::string* error) {
  release();
  if (!program_.build("particle", shaders::PARTICLE_VS, shaders::PARTICLE_FS, error)) return false;
  // One strip of two triangles a billboard: four corners rather than six.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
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
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                        reinterpret_cast<const void*>(sizeof(Vec4)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return true;
}

void ParticlePass::release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  GLuint buffers[2] = {corners_, instances_};
  if (corners_) glDeleteBuffers(2, buffers);
  vao_ = corners_ = instances_ = 0;
  program_.release();
}

void ParticlePass::draw(const std::vector<ParticleEmitter*>& emitters, const ViewSetup& view,
                        RenderStats& stats) {
  sorted_.clear();
  // Only billboards that reach into the view: a corner lies at most 0.71 of the size from
  // the centre, which moves a clip coordinate by at most that times its row's length.
  const Mat4& m = view.view_proj;
  const auto row = [&m](int r) { return glm::length(Vec3(m[0][r], m[1][r], m[2][r])); };
  const float reach_x = (row(0) + row(3)) * 0.71f, reach_y = (row(1) + row(3)) * 0.71f,
              reach_z = (row(2) + row(3)) * 0.71f;
  for (const ParticleEmitter* e : emitters) {
    if (!((view.culling_mask >> (e->object().layer() & 31)) & 1)) continue;
    for (const Particle& p : e->particles()) {
      const float depth = glm::dot(p.position - view.position, view.forward);
      if (depth < 0) continue;
      const Vec4 c = m * Vec4(p.position, 1.0f);
      if (std::abs(c.x) > c.w + reach_x * p.size || std::abs(c.y) > c.w + reach_y * p.size ||
          c.z > c.w + reach_z * p.size)
        continue;
      const Color shown = ParticleEmitter::shown_color(p);
      if (shown.a <= 0) continue;  // faded out: draws nothing
      sorted_.push_back({depth, {Vec4(p.position, p.size), shown}});
    }
  }
  if (sorted_.empty()) return;
  std::sort(sorted_.begin(), sorted_.end(),
            [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
  batch_.clear();
  for (const Sorted& s : sorted_) batch_.push_back(s.b);
  program_.use();
  program_.set("u_view_proj", view.view_proj);
  program_.set("u_right", view.right);
  program_.set("u_up", view.up);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const GLsizeiptr bytes = GLsizeiptr(batch_.size() * sizeof(Billboard));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batch_.data());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(batch_.size()));
  ++stats.draw_calls;
  stats.particles_drawn += int(batch_.size());
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace wh
