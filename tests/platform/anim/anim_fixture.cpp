/*
 * Builds the test figure as scene text, loads it and gives the tests ways to look at it. The
 * animator fields a test passes are pasted into the scene, the world loads it, and the fixture
 * keeps a pointer to the resulting animator. Parts are then looked up by name in the live world,
 * so a load has to come before any of the lookups. The recording behaviour writes to a log owned
 * by the test, which must outlive it.
 */
#include "anim_fixture.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace wh::test {

std::string figure_scene(std::string_view animator_fields, std::string_view extra_components) {
  // The four %s take the side, the x position, and the side twice more, in that order.
  const std::string arm = R"({"name": "%sArm", "position": [%s, 0.5, 0], "children": [
        {"name": "%sForeArm", "position": [0, -0.3, 0], "children": [
          {"name": "%sHand", "position": [0, -0.3, 0]}]}]})";
  auto make_arm = [&](const char* side, const char* x) {
    std::string s = arm;
    for (const char* v : {side, x, side, side}) s.replace(s.find("%s"), 2, v);
    return s;
  };
  // Doubled braces are literal ones. The extra components follow the animator directly, so a
  // non-empty text must begin with its own comma.
  return fmt::format(R"({{"objects": [{{"name": "Figure",
    "components": [{{"type": "Animator", {}}}{}],
    "children": [{{"name": "Hips", "position": [0, 1, 0], "children": [
      {{"name": "LeftLeg", "position": [-0.15, 0, 0]}},
      {{"name": "RightLeg", "position": [0.15, 0, 0]}},
      {{"name": "Spine", "position": [0, 0.1, 0], "children": [
        {{"name": "Head", "position": [0, 0.6, 0]}}, {}, {}]}}]}}]}}]}})",
                     animator_fields, extra_components, make_arm("Left", "-0.25"),
                     make_arm("Right", "0.25"));
}

Animator& AnimTest::load_figure(std::string_view animator_fields,
                                std::string_view extra_components) {
  tw.load(figure_scene(animator_fields, extra_components));
  Object* f = tw->find("Figure");
  if (!f) throw std::runtime_error("the figure did not load");
  animator = f->get_component<Animator>();
  return *animator;
}

Animator& AnimTest::load_definition(std::string_view definition_json) {
  return load_figure(std::string("\"definition\": ") + std::string(definition_json));
}

Object& find_part(TestWorld& world, std::string_view name) {
  Object* figure = world->find("Figure");
  if (!figure) throw std::runtime_error("no figure");
  // Searches depth first and returns the first match; the figure itself is not compared.
  std::vector<Object*> stack{figure};
  while (!stack.empty()) {
    Object* top = stack.back();
    stack.pop_back();
    for (Object* c : top->children()) {
      if (c->name() == name) return *c;
      stack.push_back(c);
    }
  }
  throw std::runtime_error("no part " + std::string(name));
}

Object& AnimTest::part(std::string_view name) {
  return find_part(tw, name);
}

Vec3 AnimTest::euler(std::string_view part_name) {
  Vec3 e = part(part_name).node().local_euler();
  // Brings angles into the signed range, so 350 reads as -10 and a small backward turn compares as
  // a small number.
  for (int i = 0; i < 3; ++i)
    if (e[i] > 180.0f) e[i] -= 360.0f;
  return e;
}

void RecordingBehaviour::note(const char* what, const AnimatorStateInfo& i, int l) {
  layer = l;
  log_.push_back(fmt::format("{} {} {:.3f}", what, state_, i.normalized_time));
}

void RecordingBehaviour::on_state_enter(Animator&, const AnimatorStateInfo& i, int l) {
  note("enter", i, l);
}

void RecordingBehaviour::on_state_update(Animator&, const AnimatorStateInfo& i, int l) {
  update_times.push_back(i.normalized_time);
  // Only the first update is logged, so the log does not grow with the number of frames; the rest
  // are in update_times.
  if (update_times.size() == 1) note("update", i, l);
}

void RecordingBehaviour::on_state_exit(Animator&, const AnimatorStateInfo& i, int l) {
  note("exit", i, l);
}

}  // namespace wh::test
