#pragma once
// Small components that record what the world does to them.
#include <string>
#include <vector>

#include "platform/core/sequence.hpp"
#include "platform/core/world.hpp"

namespace wh::test {

// Every hook call, in order, as "name:hook".
std::vector<std::string>& journal();

class Probe : public Component {
  WH_COMPONENT(Probe)
 public:
  std::string label = "probe";
  int number = 0;
  float speed = 1.0f;
  Vec3 offset{0.0f};
  ObjRef target;
  std::vector<int> list;
  int updates = 0;
  int fixed_updates = 0;

  void describe(Fields& f) override {
    f("label", label)("number", number)("speed", speed)("offset", offset)("target", target)("list",
                                                                                            list);
  }
  static void register_operations(Operations<Probe>& ops) {
    ops.add("Ping", &Probe::Ping).add("Count", &Probe::Count);
  }
  void awake() override { note("awake"); }
  void on_enable() override { note("on_enable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    if (updates == 1) note("update");
  }
  void fixed_update() override { ++fixed_updates; }
  void on_disable() override { note("on_disable"); }
  void on_destroy() override { note("on_destroy"); }
  void Ping() { note("Ping"); }
  void Count(int n) { number += n; }
  void note(const char* hook) { journal().push_back(label + ":" + hook); }
};

// A component with no per-frame hook at all.
class Idle : public Component {
  WH_COMPONENT(Idle)
 public:
  Ref<Probe> probe;
  void describe(Fields& f) override { f.required("probe", probe); }
};

// Moves its object a little each update: used for determinism checks.
class Drifter : public Component {
  WH_COMPONENT(Drifter)
 public:
  float amount = 0;
  void describe(Fields& f) override { f("amount", amount); }
  void update() override {
    amount += world().random().range(-1.0f, 1.0f);
    node().set_local_position(node().local_position() + Vec3(amount * 0.01f, 0, 0));
  }
};

// Refuses negative sizes at load.
class Sized : public Component {
  WH_COMPONENT(Sized)
 public:
  float size = 1;
  void describe(Fields& f) override { f("size", size); }
  std::string check() const override { return size < 0 ? "size must not be negative" : ""; }
};

}  // namespace wh::test
