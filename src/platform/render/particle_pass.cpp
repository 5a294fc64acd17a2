/*
 * Draws particle emitters in two ways. Emitters with a positive streak come first, from vertex
 * buffers kept per emitter, and the others follow as instanced quads that are gathered, sorted and
 * sent anew each frame. A streak buffer holds only birth data, so update() sends the slots seeded
 * since its last call and the motion comes from a time uniform. start() must succeed before draw()
 * is called.
 */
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
  // Drops the GL objects of an earlier start, so that calling start() again does not leak them.
  release();
  if (!program_.build("particle", shaders::PARTICLE_VS, shaders::PARTICLE_FS, error) ||
      !streak_program_.build("streak", shaders::STREAK_VS, shaders::STREAK_FS, error))
    return false;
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
  // An attribute pointer keeps the buffer bound at the time of its call: attribute 0 goes on
  // reading corners_, while 1 and 2 read instances_.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), nullptr);
  // A divisor of 1 advances the attribute once an instance instead of once a vertex, so the four
  // corners share one Billboard.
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
  // Both buffers are generated together, so corners_ stands for the pair.
  if (corners_) glDeleteBuffers(2, buffers);
  vao_ = corners_ = instances_ = 0;
  release_streaks();
  program_.release();
  streak_program_.release();
}

void ParticlePass::release_streaks() {
  for (auto& [_, s] : streaks_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
  }
  streaks_.clear();
}

void ParticlePass::draw(const std::vector<ParticleEmitter*>& emitters, const ViewSetup& view,
                        RenderStats& stats) {
  // Neither kind writes depth, so the order here decides: billboards blend over streaks.
  draw_streaks(emitters, view, stats);
  draw_billboards(emitters, view, stats);
}

void ParticlePass::draw_billboards(const std::vector<ParticleEmitter*>& emitters,
                                   const ViewSetup& view, RenderStats& stats) {
  sorted_.clear();
  // Only billboards that reach into the view: a corner lies at most 0.71 of the size from
  // the centre, which moves a clip coordinate by at most that times its row's length.
  const Mat4& m = view.view_proj;
  // Matrices are stored by columns, so a row is gathered across them. The fourth column is the
  // translation, which an offset from the centre does not feel.
  const auto row = [&m](int r) { return glm::length(Vec3(m[0][r], m[1][r], m[2][r])); };
  // The row of w is added because w shifts with the offset too. With both rows of length 1, a
  // particle of size 2 gets a margin of (1 + 1) * 0.71 * 2 = 2.84.
  const float reach_x = (row(0) + row(3)) * 0.71f, reach_y = (row(1) + row(3)) * 0.71f,
              reach_z = (row(2) + row(3)) * 0.71f;
  for (const ParticleEmitter* e : emitters) {
    // The mask keeps the shift within 0..31, so layer 33 tests bit 1.
    if (e->streak > 0 || !((view.culling_mask >> (e->object().layer() & 31)) & 1)) continue;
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
  // Blending depends on order, so a particle at depth 9 must be drawn before one at depth 4.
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
  // Null data gives the buffer fresh storage, so the driver need not wait for a draw that still
  // reads the old one.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batch_.data());
  glEnable(GL_DEPTH_TEST);
  // Solid surfaces still hide particles, but particles do not cut holes into each other.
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

namespace {

// Births are sent as floats from a base on the emitter's clock, moved on
// before they lose precision.
constexpr double REBASE_S = 1000;
constexpr int CORNERS = 3;            // vertices a streak
constexpr float STREAK_WIDTH = 2.0f;  // pixels across its head

// A reused index with a new generation gives a new key, so a new emitter does not inherit old
// seeds. Index 2, generation 3 becomes 2 * 2^32 + 3.
uint64_t key_of(const ParticleEmitter& e) {
  return (uint64_t(e.id().index) << 32) | e.id().generation;
}

}  // namespace

// Needs s.vbo bound and large enough for the range. Slot i owns vertices 3i to 3i + 2, so first =
// 5 starts writing at vertex 15.
void ParticlePass::upload(const ParticleEmitter& e, const Streaks& s, uint32_t first,
                          uint32_t count) {
  const std::vector<ParticleSeed>& seeds = e.seeds();
  staging_.clear();
  for (uint32_t i = first; i < first + count; ++i) {
    const ParticleSeed& p = seeds[i];
    // The base is a double, so the subtraction keeps its precision and only the small difference
    // is narrowed to float.
    const StreakVertex v{Vec4(p.position, float(p.born - s.base)), Vec4(p.velocity, p.lifetime),
                         p.color};
    staging_.insert(staging_.end(), CORNERS, v);
  }
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first) * CORNERS * GLintptr(sizeof(StreakVertex)),
                  GLsizeiptr(staging_.size() * sizeof(StreakVertex)), staging_.data());
}

// Brings the emitter's buffer up to date and leaves its vertex array bound, which draw_streaks()
// relies on when it draws.
void ParticlePass::update(ParticleEmitter& e, Streaks& s) {
  const size_t slots = e.seeds().size();
  bool all = e.take_seeded(seeded_);
  if (!s.vao) {
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    for (GLuint a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(StreakVertex),
                            reinterpret_cast<const void*>(a * sizeof(Vec4)));
    }
    all = true;
  } else {
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  }
  // New storage loses the old contents, so every slot is sent again. With 10 slots and
  // maxParticles 500 it holds 500, and grows next when the slots pass that.
  if (slots > s.capacity) {
    s.capacity = std::max(slots, size_t(std::max(e.maxParticles, 1)));
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.capacity * CORNERS * sizeof(StreakVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    all = true;
  }
  // Stored births count from the base, so moving it makes all of them out of date.
  if (e.clock() - s.base > REBASE_S) {
    s.base = e.clock();
    all = true;
  }
  if (all) {
    if (slots > 0) upload(e, s, 0, uint32_t(slots));
    return;
  }
  // New seeds come in runs of neighbouring slots: one upload a run.
  std::sort(seeded_.begin(), seeded_.end());
  // The test for a run also takes in duplicates: 3, 4, 4, 5, 9 gives one upload of 3 slots from 3
  // and one of a single slot at 9.
  for (size_t i = 0; i < seeded_.size();) {
    size_t j = i + 1;
    while (j < seeded_.size() && seeded_[j] <= seeded_[j - 1] + 1) ++j;
    upload(e, s, seeded_[i], seeded_[j - 1] - seeded_[i] + 1);
    i = j;
  }
}

void ParticlePass::draw_streaks(const std::vector<ParticleEmitter*>& emitters,
                                const ViewSetup& view, RenderStats& stats) {
  bool begun = false;
  for (ParticleEmitter* e : emitters) {
    // The opposite of the test in draw_billboards(), even for NaN, so an emitter takes exactly one
    // of the two paths.
    if (!(e->streak > 0)) continue;
    Streaks& s = streaks_[key_of(*e)];
    s.used = true;
    // Runs before the visibility test, so seeds born while the emitter is masked out still reach
    // the buffer.
    update(*e, s);
    if (e->particle_count() == 0 || !((view.culling_mask >> (e->object().layer() & 31)) & 1))
      continue;
    if (!begun) {
      streak_program_.use();
      streak_program_.set("u_view_proj", view.view_proj);
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Clip space is 2 wide, so this is the size of one pixel: 0.0025 for a target 800 wide.
      streak_program_.set("u_pixel", Vec2(2.0f) / view.target_size);
      streak_program_.set("u_width", STREAK_WIDTH);
      begun = true;
    }
    streak_program_.set("u_time", float(e->clock() - s.base));
    streak_program_.set("u_gravity", e->gravity());
    streak_program_.set("u_streak", e->streak);
    // Draws every slot, while the statistics count particle_count().
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(e->seeds().size() * CORNERS));
    ++stats.draw_calls;
    stats.particles_drawn += int(e->particle_count());
  }
  glBindVertexArray(0);
  if (begun) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }
  // Emitters that are gone take their seeds with them.
  for (auto it = streaks_.begin(); it != streaks_.end();) {
    // An entry not marked in the loop above belongs to an emitter that has left the list or no
    // longer has a positive streak.
    if (it->second.used) {
      it->second.used = false;
      ++it;
      continue;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    it = streaks_.erase(it);
  }
}

}  // namespace wh
