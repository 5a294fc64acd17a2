/*
 * Draws skid-mark bands as blended triangles laid over the ground. start() must have built the
 * program before draw() is called. For each renderer, draw() finds its GPU buffers in strips_,
 * lets refresh() rebuild them if the revision has moved, and issues one draw call if there are
 * vertices. It ends by dropping the buffers of renderers that were not in the list.
 */
#include "platform/render/skid_pass.hpp"

#include "platform/render/gl.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/skid_marks.hpp"

namespace wh {

SkidPass::~SkidPass() {
  release();
}

bool SkidPass::start(std::string* error) {
  release();
  return program_.build("skid", shaders::SKID_VS, shaders::SKID_FS, error);
}

void SkidPass::release() {
  for (auto& [_, s] : strips_) {
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    if (s.buffer) glDeleteBuffers(1, &s.buffer);
  }
  strips_.clear();
  program_.release();
}

void SkidPass::refresh(const SkidMarks& marks, Strips& s) {
  // A new entry starts with a revision of all ones, which differs from a fresh component's 0, so
  // its first refresh goes through.
  if (s.revision == marks.revision()) return;
  s.revision = marks.revision();
  scratch_.clear();
  // The ring is walked in slot order, not by age. That is enough because each joined mark carries
  // all four corners of its own band.
  for (const SkidMark& m : marks.ring()) {
    if (!m.joined) continue;
    const Vertex a{m.from_left, m.from_intensity}, b{m.from_right, m.from_intensity};
    const Vertex c{m.to_right, m.intensity}, d{m.to_left, m.intensity};
    // The two triangles share the diagonal from a to c, so a band takes six vertices and 10 joined
    // marks give 60.
    scratch_.insert(scratch_.end(), {a, b, c, a, c, d});
  }
  if (!s.vao) {
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.buffer);
    glBindVertexArray(s.vao);
    // The buffer has to be bound before the attribute pointers are set, since the vertex array
    // records it at that point. Later uploads keep the same buffer name, so this setup runs once
    // per entry.
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(sizeof(Vec3)));
  }
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(Vertex)), scratch_.data(),
               GL_DYNAMIC_DRAW);
  s.vertex_count = int(scratch_.size());
}

// Clears the seen flag of entries drawn this time and erases the others, so a renderer missing
// from one draw loses its buffers and gets new ones if it returns. Erasing yields the next
// iterator, which is why only the kept entries step forward.
void SkidPass::drop_unseen() {
  for (auto it = strips_.begin(); it != strips_.end();) {
    if (it->second.seen) {
      it->second.seen = false;
      ++it;
      continue;
    }
    if (it->second.vao) glDeleteVertexArrays(1, &it->second.vao);
    if (it->second.buffer) glDeleteBuffers(1, &it->second.buffer);
    it = strips_.erase(it);
  }
}

void SkidPass::draw(const std::vector<SkidMarks*>& renderers, const ViewSetup& view,
                    RenderStats& stats) {
  program_.use();
  program_.set("u_view_proj", view.view_proj);
  glEnable(GL_DEPTH_TEST);
  // Bands are tested against the scene's depth but do not write their own, so overlapping bands
  // blend instead of hiding one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls the bands towards the viewer, so they win the depth test against the
  // ground just beneath them.
  glPolygonOffset(-1.0f, -4.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const SkidMarks* m : renderers) {
    Strips& s = strips_[m];
    s.seen = true;
    refresh(*m, s);
    if (s.vertex_count == 0) continue;
    program_.set("u_color", m->color);
    glBindVertexArray(s.vao);
    glDrawArrays(GL_TRIANGLES, 0, s.vertex_count);
    ++stats.draw_calls;
  }
  // Undoes the state set above, so that later passes do not inherit blending or disabled depth
  // writes; a depth clear also needs the depth mask on.
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  drop_unseen();
}

}  // namespace wh
