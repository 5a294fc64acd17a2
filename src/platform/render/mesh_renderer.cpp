/*
 * Checks the mesh name, lists the component in the renderer's scene while it is enabled, and turns
 * the name into a shape on request.
 */
#include "platform/render/mesh_renderer.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

WH_REGISTER_COMPONENT(MeshRenderer)

std::string MeshRenderer::check() const {
  if (!primitive_from_name(mesh))
    return "unknown mesh '" + mesh + "' (box, sphere, cylinder, capsule, plane or cone)";
  return {};
}

void MeshRenderer::on_enable() {
  world().system<Renderer>().scene().add(this);
}

void MeshRenderer::on_disable() {
  if (Renderer* r = world().find_system<Renderer>()) r->scene().remove(this);
}

PrimitiveShape MeshRenderer::shape() const {
  // The name is looked up again only after `mesh` has changed, so repeated calls cost one string
  // comparison.
  if (mesh != parsed_mesh_) {
    parsed_mesh_ = mesh;
    shape_ = primitive_from_name(mesh).value_or(PrimitiveShape::Box);
  }
  return shape_;
}

}  // namespace wh
