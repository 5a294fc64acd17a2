/*
 * Walks a world from its roots down through each object's components and children, and either
 * builds a JSON tree or mixes what it meets into one 64-bit number. Component fields are reached
 * through describe(), which calls back into a FieldVisitor: JsonWriter stores what it is shown,
 * HashWriter feeds it to a running value. References are written as the target's path, not its
 * slot id. Order counts in the hash: the same roots, components or children in another order are
 * mixed differently.
 */
#include "platform/core/state_writer.hpp"

#include <nlohmann/json.hpp>

#include <cstring>

#include "platform/core/world.hpp"

namespace wh {
namespace {

using json = nlohmann::json;

// Empty when the id does not resolve; JsonWriter turns that into null and HashWriter into a lone
// terminator byte.
std::string ref_path(SlotId id, bool component) {
  if (component) {
    Component* c = resolve_component(id);
    return c ? c->object().path() : std::string();
  }
  Object* o = resolve_object(id);
  return o ? o->path() : std::string();
}

class JsonWriter : public FieldVisitor {
 public:
  explicit JsonWriter(json& out) { stack_.push_back(&out); }
  void visit(std::string_view n, bool& v) override { put(n, v); }
  void visit(std::string_view n, int& v) override { put(n, v); }
  void visit(std::string_view n, float& v) override { put(n, v); }
  void visit(std::string_view n, std::string& v) override { put(n, v); }
  void visit(std::string_view n, Vec2& v) override { put(n, json::array({v.x, v.y})); }
  void visit(std::string_view n, Vec3& v) override { put(n, json::array({v.x, v.y, v.z})); }
  void visit(std::string_view n, Vec4& v) override { put(n, json::array({v.x, v.y, v.z, v.w})); }
  void visit_ref(std::string_view n, const RefTarget& r) override {
    // r.component must be set whenever r.object is null, as it is dereferenced then.
    const std::string p = r.object ? ref_path(r.object->id(), false) : ref_path(*r.component, true);
    put(n, p.empty() ? json(nullptr) : json(p));
  }
  size_t begin_array(std::string_view n, size_t current) override {
    json& a = slot(n) = json::array();
    stack_.push_back(&a);
    return current;
  }
  void end_array() override { stack_.pop_back(); }
  bool begin_record(std::string_view n) override {
    json& o = slot(n) = json::object();
    stack_.push_back(&o);
    return true;
  }
  void end_record() override { stack_.pop_back(); }

 private:
  // Where the next value goes. Inside an array the name is dropped and a null element is appended
  // to be filled in; otherwise the key is looked up or made, and a null top turns into an object
  // on that first access. A name visited twice in one object overwrites its earlier value.
  json& slot(std::string_view n) {
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(nullptr);
      return top.back();
    }
    return top[std::string(n)];
  }
  template <class T>
  void put(std::string_view n, const T& v) {
    slot(n) = v;
  }
  // Containers being filled, innermost last. The pointers stay good because only the innermost one
  // grows: an array that may reallocate on an append has no child of its own on the stack at that
  // time.
  std::vector<json*> stack_;
};

class HashWriter : public FieldVisitor {
 public:
  uint64_t h = 1469598103934665603ULL;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  }
  // The closing zero byte marks where a string ends: without it "ab" then "c" would feed the same
  // bytes as "a" then "bc".
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    bytes("\0", 1);
  }
  void visit(std::string_view n, bool& v) override { text(n), bytes(&v, 1); }
  void visit(std::string_view n, int& v) override { text(n), bytes(&v, sizeof v); }
  // The raw bytes are mixed, not the printed value, so 0.0f and -0.0f count as different.
  void visit(std::string_view n, float& v) override { text(n), bytes(&v, sizeof v); }
  void visit(std::string_view n, std::string& v) override { text(n), text(v); }
  void visit(std::string_view n, Vec2& v) override { text(n), bytes(&v, sizeof v); }
  void visit(std::string_view n, Vec3& v) override { text(n), bytes(&v, sizeof v); }
  void visit(std::string_view n, Vec4& v) override { text(n), bytes(&v, sizeof v); }
  void visit_ref(std::string_view n, const RefTarget& r) override {
    text(n);
    text(r.object ? ref_path(r.object->id(), false) : ref_path(*r.component, true));
  }
  size_t begin_array(std::string_view n, size_t current) override {
    text(n);
    // The length goes in ahead of the elements, at the width of size_t, so 32-bit and 64-bit
    // builds mix different bytes.
    bytes(&current, sizeof current);
    return current;
  }
  void end_array() override {}
  bool begin_record(std::string_view n) override {
    text(n);
    return true;
  }
  void end_record() override {}
};

json dump_object(const Object& o) {
  json j;
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  j["active"] = o.active_self();
  const Vec3 p = o.node().local_position(), e = o.node().local_euler(), s = o.node().local_scale();
  j["position"] = {p.x, p.y, p.z};
  j["rotation"] = {e.x, e.y, e.z};
  j["scale"] = {s.x, s.y, s.z};
  json comps = json::array();
  for (const auto& c : o.components()) {
    json cj;
    cj["type"] = c->type().name;
    cj["enabled"] = c->enabled();
    // The fields land in the same object as "type" and "enabled", so a field described under
    // either name would replace it.
    JsonWriter w(cj);
    Fields f(w);
    c->describe(f);
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  json kids = json::array();
  for (const Object* c : o.children()) kids.push_back(dump_object(*c));
  j["children"] = std::move(kids);
  return j;
}

void hash_object(const Object& o, HashWriter& h) {
  h.text(o.name());
  h.text(o.tag());
  const bool active = o.active_self();
  h.bytes(&active, 1);
  const Vec3 p = o.node().local_position(), s = o.node().local_scale();
  const Quat q = o.node().local_rotation();
  h.bytes(&p, sizeof p);
  h.bytes(&q, sizeof q);
  h.bytes(&s, sizeof s);
  for (const auto& c : o.components()) {
    h.text(c->type().name);
    const bool en = c->enabled();
    h.bytes(&en, 1);
    Fields f(h);
    c->describe(f);
  }
  for (const Object* c : o.children()) hash_object(*c, h);
}

}  // namespace

std::string StateWriter::dump_json(const World& world) {
  json j;
  j["scene"] = world.scene_name();
  j["time"] = world.clock().time();
  json roots = json::array();
  for (const Object* r : world.roots()) roots.push_back(dump_object(*r));
  j["objects"] = std::move(roots);
  // nlohmann::json sorts object keys by default, so "active" comes before "name" whatever the
  // order of assignment. Non-finite numbers print as null, and a string that is not valid UTF-8
  // makes dump throw.
  return j.dump(2);
}

uint64_t StateWriter::hash(const World& world) {
  HashWriter h;
  // The time takes part, so equal object trees reached at different times are still told apart.
  const double t = world.clock().time();
  h.bytes(&t, sizeof t);
  for (const Object* r : world.roots()) hash_object(*r, h);
  return h.h;
}

}  // namespace wh
