#include "platform/render/particle_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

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
  // Plain indexed quads, four corners a particle: software GL runs its vertex
  // pipeline once per instance, which costs far more than the corners themselves.
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                        reinterpret_cast<const void*>(offsetof(Corner, corner)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Corner),
                        reinterpret_cast<const void*>(offsetof(Corner, pos_size)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Corner),
                        reinterpret_cast<const void*>(offsetof(Corner, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindVertexArray(0);
  return true;
}

void ParticlePass::release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  GLuint buffers[2] = {vertices_, indices_};
  if (vertices_) glDeleteBuffers(2, buffers);
  vao_ = vertices_ = indices_ = 0;
  quads_indexed_ = 0;
  program_.release();
}

void ParticlePass::index_quads(size_t quads) {
  // Grows by doubling, so a thickening shower rebuilds it only a few times.
  quads_indexed_ = std::max(quads, quads_indexed_ * 2);
  std::vector<uint32_t> index(quads_indexed_ * 6);
  for (size_t q = 0; q < quads_indexed_; ++q) {
    const uint32_t v = uint32_t(q * 4);
    const uint32_t tri[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
    std::copy(std::begin(tri), std::end(tri), index.begin() + ptrdiff_t(q * 6));
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(index.size() * sizeof(uint32_t)), index.data(),
               GL_STATIC_DRAW);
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
  static constexpr float CORNERS[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  batch_.resize(sorted_.size() * 4);
  Corner* out = batch_.data();
  for (const Sorted& s : sorted_)
    for (const auto& c : CORNERS) *out++ = {s.b.pos_size, s.b.color, {c[0], c[1]}};
  program_.use();
  program_.set("u_view_proj", view.view_proj);
  program_.set("u_right", view.right);
  program_.set("u_up", view.up);
  glBindVertexArray(vao_);
  const size_t quads = sorted_.size();
  if (quads > quads_indexed_) index_quads(quads);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  const GLsizeiptr bytes = GLsizeiptr(batch_.size() * sizeof(Corner));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batch_.data());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++stats.draw_calls;
  stats.particles_drawn += int(quads);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace wh
