#pragma once
// A compiled animator controller: checked, with names resolved to indices
// and hashes. Immutable once made, so every animator of a kind shares one.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/clip.hpp"
#include "platform/anim/controller_def.hpp"

namespace wh {

enum class ParamType { Bool, Float, Int, Trigger };
enum class ConditionMode { True, False, Greater, Less, Equals, NotEqual, Trigger };
enum class IkGoal { LeftHand, RightHand, LeftFoot, RightFoot };
// Elbow and knee hints, one per goal, in the same order.
enum class IkHint { LeftElbow, RightElbow, LeftKnee, RightKnee };
inline constexpr int IK_GOAL_COUNT = 4;

struct ParameterSpec {
  std::string name;
  int hash = 0;
  ParamType type = ParamType::Float;
  bool default_bool = false;
  float default_float = 0.0f;
  int default_int = 0;
};

struct Condition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::True;
  float threshold = 0.0f;
  int int_threshold = 0;
};

struct Transition {
  int from = -1;  // -1: any state
  int to = -1;
  float duration = 0.0f;
  float offset = 0.0f;
  float exit_time = -1.0f;  // below 0: none
  bool sync = false;
  bool can_transition_to_self = false;
  std::vector<Condition> conditions;
  bool has_exit_time() const { return exit_time >= 0.0f; }
};

struct StateSpec {
  std::string name;
  int hash = 0;
  int clip = -1;  // -1: rest pose
  float length = 1.0f;
  float speed = 1.0f;
  int speed_parameter = -1;
  bool loop = true;
  std::vector<std::string> behaviours;
  std::vector<int> transitions;  // indices into the layer's transitions, in order
};

struct LayerSpec {
  std::string name;
  float weight = 1.0f;
  bool ik_pass = false;
  int default_state = 0;
  std::vector<StateSpec> states;
  std::vector<Transition> transitions;
  std::vector<int> any_state;  // transitions from any state, in order

  int find_state(int hash) const;
};

struct LimbSpec {
  int upper = -1;
  int lower = -1;
  int end = -1;
  bool defined() const { return end >= 0; }
};

class AnimatorController {
 public:
  // Finds a clip set of content by name; null with `error` set if it has none.
  using ClipSetLookup =
      std::function<const ClipSetDef*(const std::string& name, std::string& error)>;

  // Compiles `def`; on a fault returns null and sets `error` to
  // "<label>: <JSON pointer>: <problem>".
  static std::shared_ptr<const AnimatorController> compile(const ControllerDef& def,
                                                           std::string_view label,
                                                           const ClipSetLookup& clip_sets,
                                                           std::string& error);

  const std::vector<ParameterSpec>& parameters() const { return parameters_; }
  // -1 when the controller has no parameter of that hash.
  int parameter_index(int hash) const;
  const std::vector<LayerSpec>& layers() const { return layers_; }
  const std::vector<Clip>& clips() const { return clips_; }
  // Names (or paths) of every part a clip or limb moves.
  const std::vector<std::string>& parts() const { return parts_; }
  const std::array<LimbSpec, IK_GOAL_COUNT>& limbs() const { return limbs_; }
  bool has_ik_pass() const;

 private:
  friend class ControllerCompiler;
  std::vector<ParameterSpec> parameters_;
  std::unordered_map<int, int> parameter_by_hash_;
  std::vector<LayerSpec> layers_;
  std::vector<Clip> clips_;
  std::vector<std::string> parts_;
  std::array<LimbSpec, IK_GOAL_COUNT> limbs_{};
};

}  // namespace wh
