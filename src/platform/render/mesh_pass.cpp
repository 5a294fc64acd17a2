/*
 * Turns a list of draw items into instanced draws, for a camera view or for a shadow map. After
 * start() has built the programs and meshes, prepare() culls one view's items into lists, which
 * draw_opaque() and draw_transparent() then sort and draw. draw_depth() refills the same opaque
 * buckets, so it must not run between prepare() and draw_opaque(). The lists point into the
 * caller's items, which must stay in place until the draws are done.
 */
#include "platform/render/mesh_pass.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/render/frustum.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/primitive_mesh.hpp"
#include "platform/render/renderer.hpp"

namespace wh {
namespace {

// A matrix attribute takes four consecutive locations, so the model fills 2 to 5 and the colour
// comes at 6.
constexpr GLuint ATTR_POSITION = 0, ATTR_NORMAL = 1, ATTR_MODEL = 2, ATTR_COLOR = 6;
// Shapes smaller than this on screen are not drawn; below the second size
// they get the coarse mesh (pixels of radius).
constexpr float MIN_PIXEL_RADIUS = 0.75f;
constexpr float FINE_PIXEL_RADIUS = 20.0f;

// Describes one Instance to the vertex array bound at the time: four vec4 of the model at byte
// offsets 0, 16, 32 and 48, then the colour at 64. A change to the order of Instance's fields must
// be matched here.
void instance_attributes(GLuint buffer, GLsizei stride) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(ATTR_MODEL + c);
    glVertexAttribPointer(ATTR_MODEL + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(float) * 4 * c));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(ATTR_MODEL + c, 1);
  }
  glEnableVertexAttribArray(ATTR_COLOR);
  glVertexAttribPointer(ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(sizeof(float) * 16));
  glVertexAttribDivisor(ATTR_COLOR, 1);
}

}  // namespace

// Compiles one lit program with its tap count fixed as a #define. `variant` is an index into
// SHADOW_VARIANTS, not a tap count: index 2 gives SHADOW_TAPS 4.
bool MeshPass::build_lit(size_t variant, std::string* error) {
  const std::string fs = shader_variant(
      shaders::MESH_FS, "#define SHADOW_TAPS " + std::to_string(SHADOW_VARIANTS[variant]) + "\n");
  return lit_[variant].build("mesh", shaders::MESH_VS, fs.c_str(), error);
}

MeshPass::~MeshPass() {
  release();
}

bool MeshPass::start(std::string* error) {
  // Dropping what an earlier start made lets this be called again without leaking GL objects.
  release();
  // The variant without shadows now, which shows the program builds; the others when
  // a view first needs them.
  if (!build_lit(0, error)) return false;
  if (!depth_.build("depth", shaders::DEPTH_VS, shaders::DEPTH_FS, error)) return false;
  for (size_t i = 0; i < meshes_.size(); ++i) {
    // Meshes lie by shape, then detail, as bucket_of() numbers them. With two details, index 5 is
    // shape 2 at detail 1.
    const PrimitiveMesh data = make_primitive_mesh(PrimitiveShape(i / MESH_DETAIL_COUNT),
                                                   MeshDetail(i % MESH_DETAIL_COUNT));
    GpuMesh& m = meshes_[i];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glGenBuffers(1, &m.instances);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(ATTR_POSITION);
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(ATTR_NORMAL);
    glVertexAttribPointer(ATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(sizeof(Vec3)));
    // The vertex array records the index buffer binding, so this must happen while `m.vao` is
    // bound; upload_and_draw() then binds only the array to get its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    instance_attributes(m.instances, sizeof(Instance));
    m.index_count = int(data.indices.size());
  }
  glBindVertexArray(0);
  return true;
}

void MeshPass::release() {
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    GLuint buffers[3] = {m.vertices, m.indices, m.instances};
    // The three buffers are created together, so one handle tells whether there are any to delete.
    // Resetting the struct afterwards makes a second release harmless to them.
    if (m.vertices) glDeleteBuffers(3, buffers);
    m = {};
  }
  for (GlProgram& p : lit_) p.release();
  depth_.release();
}

void MeshPass::upload_and_draw(const GpuMesh& mesh, const std::vector<Instance>& batch,
                               RenderStats& stats) {
  if (batch.empty()) return;
  glBindVertexArray(mesh.vao);
  // The array buffer binding is not part of the vertex array's state, so the upload target has to
  // be bound by hand.
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  // Orphan the old store so the driver need not wait for draws still using it.
  const GLsizeiptr bytes = GLsizeiptr(batch.size() * sizeof(Instance));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, batch.data());
  glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr,
                          GLsizei(batch.size()));
  ++stats.draw_calls;
  stats.instances_drawn += int(batch.size());
}

// Leaves the chosen lit program in use with its uniforms set and the shadow texture bound, ready
// for upload_and_draw(). Both colour passes call it for themselves, since other programs may have
// been used in between.
void MeshPass::set_lighting(const ViewSetup& view, const ViewLighting& l) {
  size_t variant = lit_variant(l.shadow_taps);
  // Variants 1 and 2 are compiled on first use. If that fails, variant 0 takes over, which start()
  // has already built.
  if (!lit_[variant].ok()) {
    std::string error;
    if (!build_lit(variant, &error)) {
      Log::error("render: {}; drawing without shadows", error);
      variant = 0;
    }
  }
  GlProgram& lit = lit_[variant];
  lit.use();
  lit.set("u_view_proj", view.view_proj);
  lit.set("u_shadow_vp", l.shadow_vp);
  lit.set("u_sun_dir", l.sun_dir);
  lit.set("u_sun_color", l.sun_color);
  lit.set("u_ambient", l.ambient);
  lit.set("u_point_count", l.point_count);
  lit.set_array("u_point_pos", l.point_pos, l.point_count);
  lit.set_array("u_point_color", l.point_color, l.point_count);
  lit.set("u_camera_pos", view.position);
  lit.set("u_fog", l.fog);
  lit.set("u_fog_color", l.fog_color);
  lit.set("u_shadow_texel", l.shadow_texel);
  // The sampler gets the number of a texture unit, not a texture handle: 0 matches GL_TEXTURE0
  // below.
  lit.set("u_shadow_map", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, l.shadow_texture);
}

// Fills the opaque buckets and the see-through list for one view, dropping items by layer, frustum
// and size on screen. Sorting is left to the draw calls.
void MeshPass::prepare(const std::vector<DrawItem>& items, const ViewSetup& view) {
  for (auto& b : buckets_) b.clear();
  transparent_.clear();
  const Frustum frustum(view.view_proj);
  for (const DrawItem& it : items) {
    // Masking with 31 keeps the shift within 0 to 31, so layer 33 tests the same bit as layer 1.
    if (!((view.culling_mask >> (it.layer & 31)) & 1)) continue;
    if (!frustum.sees(it.centre, it.radius)) continue;
    // Distance along the view direction, not straight-line distance. It gives the size on screen
    // and is the sort key of see-through items.
    const float depth = glm::dot(it.centre - view.position, view.forward);
    const float px = view.pixel_radius(it.radius, depth);
    if (px < MIN_PIXEL_RADIUS) continue;
    // Detail 1 is the coarse mesh: a radius of 12 pixels gets it, 40 pixels gets detail 0, and 0.5
    // has been skipped above.
    const uint8_t detail = px < FINE_PIXEL_RADIUS ? 1 : 0;
    if (it.transparent) {
      transparent_.push_back({depth, &it, detail});
      continue;
    }
    // Opaque shapes go near first by the nearest point of their box, not by its centre:
    // a wide road is then drawn before the wider ground under it, and the ground's
    // pixels beneath the road fail the depth test instead of being shaded twice.
    const Vec3 out = glm::max(glm::abs(view.position - it.centre) - it.half, Vec3(0.0f));
    // A camera 10 above the centre of a box with half height 1, and within its sides, gives `out`
    // (0, 9, 0) and key 81. From inside the box the key is 0.
    buckets_[bucket_of(it, detail)].push_back({glm::dot(out, out), &it, detail});
  }
}

void MeshPass::draw_opaque(const ViewSetup& view, const ViewLighting& lighting,
                           RenderStats& stats) {
  set_lighting(view, lighting);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  for (size_t b = 0; b < buckets_.size(); ++b) {
    auto& list = buckets_[b];
    if (list.empty()) continue;
    // Near first: hidden pixels then fail the depth test before shading (the key is
    // the squared distance to the shape's box).
    std::sort(list.begin(), list.end(),
              [](const Sorted& a, const Sorted& c) { return a.depth < c.depth; });
    batch_.clear();
    for (const Sorted& s : list) batch_.push_back({s.item->model, s.item->color});
    // The lowest bit of a bucket number is the mirrored flag, so bucket 7 is mesh 3 mirrored.
    // Mirroring reverses the winding of the triangles; without the switch, culling would remove
    // the faces turned to the viewer.
    glFrontFace(b % 2 ? GL_CCW : GL_CW);
    upload_and_draw(mesh_of_bucket(b), batch_, stats);
  }
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

// Draws the list left by prepare(). Depth test and face culling are not set here, so they apply as
// the passes before left them.
void MeshPass::draw_transparent(const ViewSetup& view, const ViewLighting& lighting,
                                RenderStats& stats) {
  if (transparent_.empty()) return;
  set_lighting(view, lighting);
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Sorted& a, const Sorted& c) { return a.depth > c.depth; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so opaque shapes hide what is behind them, but see-through shapes do
  // not write it and so cannot block one another.
  glDepthMask(GL_FALSE);
  // Runs of the same mesh and facing go in one draw, keeping the far-to-near order.
  size_t i = 0;
  // Only neighbours in the sorted list are joined: buckets 4, 4, 6, 4 make three draws. The inner
  // loop accepts at least the item at `i`, so each round moves forward.
  while (i < transparent_.size()) {
    const Sorted& first = transparent_[i];
    const size_t bucket = bucket_of(*first.item, first.detail);
    batch_.clear();
    size_t j = i;
    for (; j < transparent_.size() &&
           bucket_of(*transparent_[j].item, transparent_[j].detail) == bucket;
         ++j)
      batch_.push_back({transparent_[j].item->model, transparent_[j].item->color});
    glFrontFace(first.item->mirrored ? GL_CCW : GL_CW);
    upload_and_draw(mesh_of_bucket(bucket), batch_, stats);
    i = j;
  }
  glFrontFace(GL_CW);
  // Depth writes must come back on, as glClear obeys this mask too and would otherwise leave the
  // depth buffer uncleared.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void MeshPass::draw_depth(const std::vector<DrawItem>& items, const Mat4& light_vp,
                          RenderStats& stats) {
  for (auto& b : buckets_) b.clear();
  const Frustum frustum(light_vp);
  for (const DrawItem& it : items) {
    if (!it.cast_shadow || it.transparent || !frustum.sees(it.centre, it.radius)) continue;
    // Shadow edges are soft and small: the coarse meshes do.
    buckets_[bucket_of(it, 1)].push_back({0, &it, 1});
  }
  depth_.use();
  depth_.set("u_view_proj", light_vp);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Both faces: thin planes and open shapes cast too.
  glDisable(GL_CULL_FACE);
  // The keys are all 0 and nothing is sorted, because the nearest depth wins in any order. With
  // culling off, the winding of mirrored buckets does not matter either.
  for (size_t b = 0; b < buckets_.size(); ++b) {
    if (buckets_[b].empty()) continue;
    batch_.clear();
    for (const Sorted& s : buckets_[b]) batch_.push_back({s.item->model, s.item->color});
    upload_and_draw(mesh_of_bucket(b), batch_, stats);
  }
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace wh
