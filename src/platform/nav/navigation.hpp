#pragma once
// The navigation service: the scene's one navigation mesh and the crowd of
// agents that walk on it (Detour's crowd: paths, steering, avoidance of one
// another). The world makes it on first use (`world.system<Navigation>()`);
// it moves the agents every fixed step, before physics.
//
// The crowd itself (paths, steering, avoidance) is worked out only every
// `update_interval()` fixed steps, 10 times a second; in between, each agent
// walks on at the velocity it was given, gliding from where the last update
// found it to where the new one puts it. Agents that stand within their
// stopping distance with nothing pushing them rest: while every agent rests
// and no destination moves them, the crowd is not worked out at all.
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
  static constexpr int MIN_CAPACITY = 16;  // the crowd grows from this to MAX_AGENTS
  static constexpr float MAX_AGENT_RADIUS = 1.5f;
  static constexpr int UPDATE_INTERVAL = 5;  // fixed steps per crowd update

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

  // Fixed steps from one crowd update to the next (1: every step).
  void set_update_interval(int steps);
  int update_interval() const { return interval_; }
  // Crowd updates worked out so far (those skipped while every agent rests
  // are not counted).
  long long crowd_updates() const { return crowd_updates_; }

 private:
  static int capacity_for(size_t agents);
  bool make_crowd(int capacity);
  void place(NavMeshAgent& a);
  void unplace(NavMeshAgent& a);
  bool wakes(NavMeshAgent& a);
  void push_request(NavMeshAgent& a);
  void update_crowd(float dt);
  void read_back(NavMeshAgent& a);
  void glide(NavMeshAgent& a, float dt);
  void turn(NavMeshAgent& a, float want, float dt);
  static void write_position(NavMeshAgent& a, Vec3 pos);

  std::unique_ptr<NavMesh> mesh_;
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
  std::vector<NavMeshAgent*> agents_;
  int interval_ = UPDATE_INTERVAL;
  int phase_ = UPDATE_INTERVAL - 1;  // fixed steps since the last crowd update
  float elapsed_ = 0;                // game time since the last crowd update
  long long crowd_updates_ = 0;
};

}  // namespace wh
