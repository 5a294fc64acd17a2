#pragma once
// The navigation service: the scene's one navigation mesh and the crowd of
// agents that walk on it (Detour's crowd: paths, steering, avoidance of one
// another). The world makes it on first use (`world.system<Navigation>()`);
// it moves the agents once per fixed step, before physics.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/system.hpp"
#include "platform/nav/nav_mesh.hpp"

class dtCrowd;

namespace wh {

class NavMeshAgent;
class World;

class Navigation : public System {
 public:
  static constexpr int ORDER = -50;
  static constexpr int MAX_AGENTS = 256;
  static constexpr float MAX_AGENT_RADIUS = 1.5f;

  explicit Navigation(World& world);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  int order() const override { return ORDER; }
  void fixed_step(float dt) override;

  // The mesh agents walk on; a new mesh puts every agent on it afresh.
  void set_mesh(std::unique_ptr<NavMesh> mesh);
  void clear_mesh();
  const NavMesh* mesh() const { return mesh_.get(); }

  // Agents register while they are active.
  void add(NavMeshAgent& agent);
  void remove(NavMeshAgent& agent);
  size_t agent_count() const { return agents_.size(); }

 private:
  void place(NavMeshAgent& a);
  void unplace(NavMeshAgent& a);
  void push_request(NavMeshAgent& a);
  void read_back(NavMeshAgent& a, float dt);

  std::unique_ptr<NavMesh> mesh_;
  dtCrowd* crowd_ = nullptr;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace wh
