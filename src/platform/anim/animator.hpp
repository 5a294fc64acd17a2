#pragma once
// Animator: drives the parts of a primitive model (child objects such as
// "Hips", "LeftLeg", "RightArm", "Head") from a state machine of content.
//
// Parameters (bool, float, int, trigger) are addressed by name or by the
// hash of the name, Animator::string_to_hash("IsGrounded"); keep the hash in
// a static constant where a parameter is set every frame. A parameter the
// controller lacks, or one of another type, is reported once and ignored.
//
// Each frame the animation service evaluates the animator after the update
// hooks (see AnimatorSystem): the layers' state machines move on, the parts
// take the blended pose (rest pose plus the clips' offsets, cross-faded over a
// transition's duration), then the IK pass runs (animator_ik_receiver.hpp).
// The animator owns the local poses of the parts its clips and limbs name.
// Layers after the first override the parts their clips move, by weight.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_hash.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/animator_parameters.hpp"
#include "platform/anim/layer_player.hpp"
#include "platform/anim/state_behaviour.hpp"
#include "platform/anim/two_bone_ik.hpp"
#include "platform/core/component.hpp"

namespace wh {

class Animator : public Component, private LayerEvents {
  WH_COMPONENT(Animator)
 public:
  // content/animators/<controller>.json, or the controller written inline.
  std::string controller;
  ControllerDef definition;
  float speed = 1.0f;  // playback multiplier of every layer
  // The parts carry only looks (no colliders, nothing reads them in play): while nothing is
  // drawn, the pose is written only when drawing starts or something asks for a part (see
  // AnimatorSystem::set_drawing). The state machine runs on all the same.
  bool poseOnlyWhenDrawn = false;

  void describe(Fields& f) override {
    f("controller", controller)("definition", definition)("speed", speed)("poseOnlyWhenDrawn",
                                                                          poseOnlyWhenDrawn);
  }
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  static constexpr int string_to_hash(std::string_view name) { return animator_hash(name); }

  // Parameters.
  void set_bool(int hash, bool value);
  void set_bool(std::string_view name, bool value);
  bool get_bool(int hash) const;
  bool get_bool(std::string_view name) const;
  void set_float(int hash, float value);
  void set_float(std::string_view name, float value);
  float get_float(int hash) const;
  float get_float(std::string_view name) const;
  void set_integer(int hash, int value);
  void set_integer(std::string_view name, int value);
  int get_integer(int hash) const;
  int get_integer(std::string_view name) const;
  // A trigger stays set until a transition that tests it fires (or it is reset).
  void set_trigger(int hash);
  void set_trigger(std::string_view name);
  void reset_trigger(int hash);
  void reset_trigger(std::string_view name);
  bool has_parameter(int hash) const;

  // States. play() and cross_fade() take effect at the next evaluation.
  AnimatorStateInfo current_state_info(int layer = 0) const;
  AnimatorStateInfo next_state_info(int layer = 0) const;
  bool is_in_transition(int layer = 0) const;
  void play(std::string_view state, int layer = 0, float normalized_time = 0.0f);
  void cross_fade(std::string_view state, float duration, int layer = 0);
  int layer_count() const;
  int layer_index(std::string_view name) const;  // -1 if none
  float layer_weight(int layer) const;
  void set_layer_weight(int layer, float weight);

  // State behaviours, called for `state` of `layer`; null (and logged) if the
  // layer has no such state.
  template <class T>
  T* add_behaviour(std::string_view state, std::unique_ptr<T> behaviour, int layer = 0) {
    T* raw = behaviour.get();
    return add_behaviour_impl(state, std::move(behaviour), layer) ? raw : nullptr;
  }
  // The first behaviour of type T on any state.
  template <class T>
  T* get_behaviour() const;

  // IK goals and hints for the current pass; weights go back to 0 after it.
  void set_ik_position(IkGoal goal, Vec3 position);
  void set_ik_rotation(IkGoal goal, Quat rotation);
  void set_ik_position_weight(IkGoal goal, float weight);
  void set_ik_rotation_weight(IkGoal goal, float weight);
  void set_ik_hint_position(IkHint hint, Vec3 position);
  void set_ik_hint_position_weight(IkHint hint, float weight);

  // A part the controller animates, once bound (after the first evaluation).
  Object* part(std::string_view name) const;
  // Uses `c` from now on (code-made animators, tests); not from inside a behaviour.
  void set_controller(std::shared_ptr<const AnimatorController> c);
  const AnimatorController& runtime_controller() const;
  // Finds the parts again and takes their current local poses as the rest pose.
  void rebind();

  // One frame of animation: state machines, pose, IK pass (the service calls it).
  void evaluate(float dt);
  // Writes a pose that evaluate() held back, if any.
  void catch_up_pose();

 private:
  struct BoundPart {
    ObjRef object;
    Vec3 rest_position{0.0f};
    Quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  Animator& self() const { return const_cast<Animator&>(*this); }
  void prepare();
  void install(std::shared_ptr<const AnimatorController> c);
  void bind_parts();
  int param(int hash, ParamType type, std::string_view name) const;
  bool add_behaviour_impl(std::string_view state, std::unique_ptr<StateBehaviour> b, int layer);
  void state_event(Kind kind, int layer, int state, const AnimatorStateInfo& info) override;
  void apply_pose();
  void sample_layer(const LayerPlayer::Sample& s);
  void ik_pass();
  void solve_limbs();
  bool valid_layer(int layer) const;

  std::shared_ptr<const AnimatorController> compiled_;
  bool prepared_ = false;
  bool bound_ = false;
  bool evaluating_ = false;
  bool pose_held_ = false;  // the parts lag behind the state machine
  AnimatorParameters params_;
  std::vector<LayerPlayer> layers_;
  // [layer][state] -> behaviours of that state, in the order attached.
  std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours_;
  std::vector<BoundPart> parts_;
  std::array<TwoBoneGoal, IK_GOAL_COUNT> goals_{};
  std::vector<PartOffset> pose_, layer_pose_;
  std::vector<float> cover_;
  std::vector<char> in_b_;
  mutable std::vector<int> warned_;
};

template <class T>
T* Animator::get_behaviour() const {
  self().prepare();
  for (const auto& layer : behaviours_)
    for (const auto& state : layer)
      for (const auto& b : state)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

}  // namespace wh
