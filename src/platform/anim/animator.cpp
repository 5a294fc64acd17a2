/*
 * Turns a compiled controller into motion: each evaluation advances the layer players, blends
 * their clip samples into one offset per part, writes rest pose plus offset to the nodes and then
 * runs the IK pass. The controller is compiled on first need by prepare(), so parameters and
 * behaviours can be set before the first frame. layers_ and behaviours_ are indexed like the
 * compiled layers; parts_, pose_, layer_pose_, cover_ and in_b_ like the compiled part names. A
 * pose may be held back while nothing is drawn, and code that reads or replaces the parts has to
 * call catch_up_pose() first.
 */
#include "platform/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator_ik_receiver.hpp"
#include "platform/anim/animator_system.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

const char* type_name(ParamType t) {
  switch (t) {
    case ParamType::Bool:
      return "bool";
    case ParamType::Float:
      return "float";
    case ParamType::Int:
      return "int";
    case ParamType::Trigger:
      return "trigger";
  }
  return "?";
}

// Depth first, without testing the root itself: a match deep under the first child wins over a
// direct second child of the same name.
Object* find_descendant(const Object& root, std::string_view name) {
  for (Object* c : root.children()) {
    if (c->name() == name) return c;
    if (Object* d = find_descendant(*c, name)) return d;
  }
  return nullptr;
}

// A name with a slash goes to find_child() as it stands; a bare name is searched for at any depth.
Object* find_part(const Object& root, const std::string& name) {
  return name.find('/') != std::string::npos ? root.find_child(name) : find_descendant(root, name);
}

}  // namespace

WH_REGISTER_COMPONENT(Animator)

std::string Animator::check() const {
  // NaN or infinity would reach every layer's clock through dt * speed in evaluate().
  if (!std::isfinite(speed)) return "an animator's speed is a finite number";
  std::string error;
  AnimatorSystem& system = world().system<AnimatorSystem>();
  // The lookup or compile is run only for its error text here; prepare() asks for the controller
  // again when it is needed.
  if (!controller.empty()) {
    if (!definition.empty()) return "give either \"controller\" or \"definition\", not both";
    if (!system.controller(controller, error)) return error;
    return {};
  }
  if (definition.empty()) return "an animator needs a \"controller\" or a \"definition\"";
  if (!system.compile(definition, "definition", error)) return error;
  return {};
}

void Animator::on_enable() {
  world().system<AnimatorSystem>().add(this);
}

void Animator::on_disable() {
  // A held pose is written before the animator leaves the service, so the parts stop where the
  // state machine stopped.
  catch_up_pose();
  if (auto* s = world().find_system<AnimatorSystem>()) s->remove(this);
}

// ---- controller ----------------------------------------------------------

void Animator::prepare() {
  // One attempt only: the flag goes up before the work, so a controller that fails to compile is
  // logged once and not tried again on the next call.
  if (prepared_) return;
  prepared_ = true;
  std::string error;
  std::shared_ptr<const AnimatorController> c;
  AnimatorSystem& system = world().system<AnimatorSystem>();
  if (!controller.empty())
    c = system.controller(controller, error);
  else if (!definition.empty())
    c = system.compile(definition, "definition", error);
  if (!c) {
    // With neither field filled the error is empty, and the animator runs on an empty controller
    // without a message.
    if (!error.empty()) Log::error("Animator on '{}': {}", object().name(), error);
    c = std::make_shared<AnimatorController>();
  }
  install(std::move(c));
}

// Rebuilds everything indexed by the old controller. Parameter values go back to the new defaults,
// behaviours attached by hand are destroyed, and the parts are bound again by the next evaluate().
void Animator::install(std::shared_ptr<const AnimatorController> c) {
  compiled_ = std::move(c);
  params_.reset(*compiled_);
  const auto& specs = compiled_->layers();
  layers_.assign(specs.size(), LayerPlayer());
  behaviours_.clear();
  behaviours_.resize(specs.size());
  for (size_t l = 0; l < specs.size(); ++l) {
    layers_[l].reset(specs[l], int(l));
    behaviours_[l].resize(specs[l].states.size());
    for (size_t s = 0; s < specs[l].states.size(); ++s)
      for (const std::string& name : specs[l].states[s].behaviours)
        if (auto b = StateBehaviourRegistry::make(name)) behaviours_[l][s].push_back(std::move(b));
  }
  goals_ = {};
  parts_.clear();
  bound_ = false;
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> c) {
  // Behaviours and IK receivers run while evaluate() walks layers_ and the compiled specs;
  // replacing those under the loop would leave it with dangling references.
  if (evaluating_) {
    Log::error("Animator on '{}': the controller cannot change while it is evaluated",
               object().name());
    return;
  }
  // Needs the old parts_ and layers_, so it comes before install() clears them.
  catch_up_pose();
  // Marks the work as done, or the next prepare() would put the controller named in the content
  // back over this one.
  prepared_ = true;
  install(c ? std::move(c) : std::make_shared<AnimatorController>());
}

const AnimatorController& Animator::runtime_controller() const {
  self().prepare();
  return *compiled_;
}

void Animator::bind_parts() {
  // Whatever local pose a node has at this moment becomes its rest pose, the base to which
  // apply_pose() adds the clip offsets.
  bound_ = true;
  parts_.clear();
  for (const std::string& name : compiled_->parts()) {
    BoundPart p;
    if (Object* o = find_part(object(), name)) {
      p.object = o;
      p.rest_position = o->node().local_position();
      p.rest_rotation = o->node().local_rotation();
    } else {
      // A missing part still gets an entry with a null object, because clip channels and limbs
      // refer to parts by their position in this list.
      Log::warning("Animator on '{}': no part '{}'", object().name(), name);
    }
    parts_.push_back(p);
  }
  pose_.resize(parts_.size());
  layer_pose_.resize(parts_.size());
  cover_.resize(parts_.size());
  in_b_.resize(parts_.size());
}

void Animator::rebind() {
  prepare();
  // The old parts get their held pose first, since bind_parts() reads the rest pose from the
  // nodes.
  catch_up_pose();
  bind_parts();
}

Object* Animator::part(std::string_view name) const {
  // Does not prepare or bind by itself: until the first evaluation parts_ is empty and the answer
  // is null.
  if (!compiled_) return nullptr;
  self().catch_up_pose();
  const auto& names = compiled_->parts();
  for (size_t i = 0; i < names.size() && i < parts_.size(); ++i)
    if (names[i] == name) return parts_[i].object.get();
  return nullptr;
}

// ---- parameters ----------------------------------------------------------

int Animator::param(int hash, ParamType type, std::string_view name) const {
  self().prepare();
  const int i = compiled_->parameter_index(hash);
  // The type must match too, since callers read or write the value as that type. The index goes
  // straight into params_.
  if (i >= 0 && compiled_->parameters()[size_t(i)].type == type) return i;
  // One report per hash, shared by the missing and the wrong-type case, so a setter called every
  // frame does not flood the log.
  if (std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
    warned_.push_back(hash);
    // The overloads that take a hash pass an empty name, so the message can give only the number.
    const std::string what =
        name.empty() ? "of hash " + std::to_string(hash) : "'" + std::string(name) + "'";
    if (i < 0)
      Log::warning("Animator on '{}': no parameter {}", object().name(), what);
    else
      Log::warning("Animator on '{}': parameter {} is a {}, not a {}", object().name(), what,
                   type_name(compiled_->parameters()[size_t(i)].type), type_name(type));
  }
  // On -1 the setters do nothing and the getters return false or 0.
  return -1;
}

void Animator::set_bool(int hash, bool value) {
  if (int i = param(hash, ParamType::Bool, {}); i >= 0) params_.set_bool(i, value);
}
void Animator::set_bool(std::string_view name, bool value) {
  if (int i = param(string_to_hash(name), ParamType::Bool, name); i >= 0)
    params_.set_bool(i, value);
}
bool Animator::get_bool(int hash) const {
  const int i = param(hash, ParamType::Bool, {});
  return i >= 0 && params_.get_bool(i);
}
bool Animator::get_bool(std::string_view name) const {
  const int i = param(string_to_hash(name), ParamType::Bool, name);
  return i >= 0 && params_.get_bool(i);
}
void Animator::set_float(int hash, float value) {
  if (int i = param(hash, ParamType::Float, {}); i >= 0) params_.set_float(i, value);
}
void Animator::set_float(std::string_view name, float value) {
  if (int i = param(string_to_hash(name), ParamType::Float, name); i >= 0)
    params_.set_float(i, value);
}
float Animator::get_float(int hash) const {
  const int i = param(hash, ParamType::Float, {});
  return i >= 0 ? params_.get_float(i) : 0.0f;
}
float Animator::get_float(std::string_view name) const {
  const int i = param(string_to_hash(name), ParamType::Float, name);
  return i >= 0 ? params_.get_float(i) : 0.0f;
}
void Animator::set_integer(int hash, int value) {
  if (int i = param(hash, ParamType::Int, {}); i >= 0) params_.set_integer(i, value);
}
void Animator::set_integer(std::string_view name, int value) {
  if (int i = param(string_to_hash(name), ParamType::Int, name); i >= 0)
    params_.set_integer(i, value);
}
int Animator::get_integer(int hash) const {
  const int i = param(hash, ParamType::Int, {});
  return i >= 0 ? params_.get_integer(i) : 0;
}
int Animator::get_integer(std::string_view name) const {
  const int i = param(string_to_hash(name), ParamType::Int, name);
  return i >= 0 ? params_.get_integer(i) : 0;
}
// Triggers are stored in the same slots as bools: setting writes true, resetting writes false.
void Animator::set_trigger(int hash) {
  if (int i = param(hash, ParamType::Trigger, {}); i >= 0) params_.set_bool(i, true);
}
void Animator::set_trigger(std::string_view name) {
  if (int i = param(string_to_hash(name), ParamType::Trigger, name); i >= 0)
    params_.set_bool(i, true);
}
void Animator::reset_trigger(int hash) {
  if (int i = param(hash, ParamType::Trigger, {}); i >= 0) params_.set_bool(i, false);
}
void Animator::reset_trigger(std::string_view name) {
  if (int i = param(string_to_hash(name), ParamType::Trigger, name); i >= 0)
    params_.set_bool(i, false);
}
// Tests only that the name exists, without a warning. A float called "Speed" counts here, yet
// set_bool() on it is still refused.
bool Animator::has_parameter(int hash) const {
  self().prepare();
  return compiled_->parameter_index(hash) >= 0;
}

// ---- states --------------------------------------------------------------

bool Animator::valid_layer(int layer) const {
  // Prepares first because layers_ is empty until a controller is installed.
  self().prepare();
  return layer >= 0 && size_t(layer) < layers_.size();
}

// An invalid layer gives a default-constructed info without a log line; next_state_info() does the
// same.
AnimatorStateInfo Animator::current_state_info(int layer) const {
  return valid_layer(layer) ? layers_[size_t(layer)].current_info() : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::next_state_info(int layer) const {
  return valid_layer(layer) ? layers_[size_t(layer)].next_info() : AnimatorStateInfo{};
}

bool Animator::is_in_transition(int layer) const {
  return valid_layer(layer) && layers_[size_t(layer)].in_transition();
}

void Animator::play(std::string_view state, int layer, float normalized_time) {
  if (!valid_layer(layer)) return;
  const int s = compiled_->layers()[size_t(layer)].find_state(string_to_hash(state));
  if (s < 0) {
    Log::warning("Animator on '{}': no state '{}' on layer {}", object().name(), state, layer);
    return;
  }
  // The last argument is the fade duration, so play() is a cross-fade of 0 seconds that may start
  // partway into the state.
  layers_[size_t(layer)].request_play(s, normalized_time, 0.0f);
}

void Animator::cross_fade(std::string_view state, float duration, int layer) {
  if (!valid_layer(layer)) return;
  const int s = compiled_->layers()[size_t(layer)].find_state(string_to_hash(state));
  if (s < 0) {
    Log::warning("Animator on '{}': no state '{}' on layer {}", object().name(), state, layer);
    return;
  }
  // A negative duration counts as 0, which makes this the same request as play() from the start.
  layers_[size_t(layer)].request_play(s, 0.0f, std::max(duration, 0.0f));
}

int Animator::layer_count() const {
  self().prepare();
  return int(layers_.size());
}

int Animator::layer_index(std::string_view name) const {
  self().prepare();
  const auto& specs = compiled_->layers();
  for (size_t i = 0; i < specs.size(); ++i)
    if (specs[i].name == name) return int(i);
  return -1;
}

// The base layer reports 1 whatever was stored for it, because apply_pose() blends it at full
// weight. set_layer_weight(0, w) therefore changes nothing visible.
float Animator::layer_weight(int layer) const {
  return valid_layer(layer) ? (layer == 0 ? 1.0f : layers_[size_t(layer)].weight) : 0.0f;
}

void Animator::set_layer_weight(int layer, float weight) {
  if (valid_layer(layer)) layers_[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- behaviours ----------------------------------------------------------

bool Animator::add_behaviour_impl(std::string_view state, std::unique_ptr<StateBehaviour> b,
                                  int layer) {
  // On a refusal the behaviour is destroyed with `b`, which is why add_behaviour() then returns
  // null and not its raw pointer.
  if (!b || !valid_layer(layer)) return false;
  const int s = compiled_->layers()[size_t(layer)].find_state(string_to_hash(state));
  if (s < 0) {
    Log::error("Animator on '{}': no state '{}' on layer {} for a behaviour", object().name(),
               state, layer);
    return false;
  }
  behaviours_[size_t(layer)][size_t(s)].push_back(std::move(b));
  return true;
}

// Called back by the layer players during evaluate(). The size is read again on each round, so a
// behaviour attached to this state by another one still receives the event being sent.
void Animator::state_event(Kind kind, int layer, int state, const AnimatorStateInfo& info) {
  auto& list = behaviours_[size_t(layer)][size_t(state)];
  // By index: a behaviour may attach another one.
  for (size_t i = 0; i < list.size(); ++i) {
    // The raw pointer stays good if the list grows during the call: the unique_ptrs may move, the
    // behaviour they own does not.
    StateBehaviour* b = list[i].get();
    switch (kind) {
      case Kind::Enter:
        b->on_state_enter(*this, info, layer);
        break;
      case Kind::Update:
        b->on_state_update(*this, info, layer);
        break;
      case Kind::Exit:
        b->on_state_exit(*this, info, layer);
        break;
    }
  }
}

// ---- frame ---------------------------------------------------------------

void Animator::evaluate(float dt) {
  prepare();
  // Parts are looked up this late so that the rest pose is the one the model has at its first
  // evaluation.
  if (!bound_) bind_parts();
  evaluating_ = true;
  for (LayerPlayer& l : layers_) l.evaluate(dt * speed, params_, *this);
  // The pose is a function of the layers' state alone, so a pose written later is the same.
  if (poseOnlyWhenDrawn && !compiled_->has_ik_pass() &&
      !world().system<AnimatorSystem>().drawing()) {
    // Controllers with an IK pass never get here, because the solver bends limbs from the pose
    // already written to the nodes.
    pose_held_ = true;
  } else {
    pose_held_ = false;
    apply_pose();
  }
  // Runs after the pose is written and before evaluating_ drops, so receivers cannot swap the
  // controller either.
  ik_pass();
  evaluating_ = false;
}

void Animator::catch_up_pose() {
  if (!pose_held_) return;
  pose_held_ = false;
  apply_pose();
}

// Leaves in layer_pose_ the offset of each part and in cover_ how far the layer claims it, from 0
// to 1. At fade 0.25 a part moved only by clip A gets cover 0.75, one moved only by clip B gets
// 0.25, and one moved by both gets a blended offset at cover 1. A negative clip index means that
// side has no clip.
void Animator::sample_layer(const LayerPlayer::Sample& s) {
  std::fill(layer_pose_.begin(), layer_pose_.end(), PartOffset{});
  std::fill(cover_.begin(), cover_.end(), 0.0f);
  const auto& clips = compiled_->clips();
  if (s.clip_a >= 0)
    for (const Clip::Channel& ch : clips[size_t(s.clip_a)].channels()) {
      layer_pose_[size_t(ch.part)] = ch.sample(s.phase_a);
      cover_[size_t(ch.part)] = 1.0f;
    }
  if (!s.fading) return;
  // A part only one of the two clips moves fades between that clip and rest.
  std::fill(in_b_.begin(), in_b_.end(), 0);
  if (s.clip_b >= 0)
    for (const Clip::Channel& ch : clips[size_t(s.clip_b)].channels()) {
      const size_t p = size_t(ch.part);
      const PartOffset b = ch.sample(s.phase_b);
      if (cover_[p] > 0.0f && !in_b_[p]) {
        layer_pose_[p] = blend(layer_pose_[p], b, s.fade);
      } else {
        layer_pose_[p] = b;
        cover_[p] = s.fade;
      }
      // Marks parts clip B has moved, so the last loop lowers the cover only of those that belong
      // to clip A alone.
      in_b_[p] = 1;
    }
  for (size_t p = 0; p < cover_.size(); ++p)
    if (cover_[p] > 0.0f && !in_b_[p]) cover_[p] = 1.0f - s.fade;
}

void Animator::apply_pose() {
  if (parts_.empty()) return;
  // Starting from zero offsets sends a part that no layer covers back to its rest pose.
  std::fill(pose_.begin(), pose_.end(), PartOffset{});
  for (size_t l = 0; l < layers_.size(); ++l) {
    const float w = l == 0 ? 1.0f : layers_[l].weight;
    if (w <= 0.0f || !layers_[l].started()) continue;
    sample_layer(layers_[l].sample());
    // Later layers blend over the result of the earlier ones. With layer weight 0.5 and cover 0.25
    // the part moves 0.125 of the way to this layer's offset.
    for (size_t p = 0; p < pose_.size(); ++p)
      if (cover_[p] > 0.0f) pose_[p] = blend(pose_[p], layer_pose_[p], w * cover_[p]);
  }
  for (size_t p = 0; p < parts_.size(); ++p) {
    Object* o = parts_[p].object.get();
    if (!o) continue;
    // Written from the rest pose each time, so offsets do not add up over frames. The position
    // offset is in the parent's axes; the rotation offset, multiplied on the right, turns about
    // the part's own rest axes.
    o->node().set_local_position(parts_[p].rest_position + pose_[p].position);
    o->node().set_local_rotation(parts_[p].rest_rotation * pose_[p].rotation);
  }
}

// ---- inverse kinematics --------------------------------------------------

void Animator::set_ik_position(IkGoal goal, Vec3 position) {
  // Has no effect until a weight is raised. The position stays stored between passes, while the
  // weights do not.
  goals_[size_t(goal)].position = position;
}
void Animator::set_ik_rotation(IkGoal goal, Quat rotation) {
  goals_[size_t(goal)].rotation = rotation;
}
void Animator::set_ik_position_weight(IkGoal goal, float weight) {
  goals_[size_t(goal)].position_weight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::set_ik_rotation_weight(IkGoal goal, float weight) {
  goals_[size_t(goal)].rotation_weight = std::clamp(weight, 0.0f, 1.0f);
}
// A hint shares the slot of the goal with the same index, so the two enums have to keep matching
// order.
void Animator::set_ik_hint_position(IkHint hint, Vec3 position) {
  goals_[size_t(hint)].hint = position;
}
void Animator::set_ik_hint_position_weight(IkHint hint, float weight) {
  goals_[size_t(hint)].hint_weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::ik_pass() {
  if (!compiled_->has_ik_pass()) return;
  // Collected before the first callback, so a component added by a receiver is not called in this
  // pass.
  std::vector<std::pair<Component*, AnimatorIkReceiver*>> receivers;
  for (const auto& c : object().components())
    if (auto* r = dynamic_cast<AnimatorIkReceiver*>(c.get())) receivers.emplace_back(c.get(), r);
  const auto& specs = compiled_->layers();
  for (size_t l = 0; l < specs.size(); ++l) {
    if (!specs[l].ik_pass) continue;
    // Enabled state is tested at each call, since an earlier receiver may have switched this one
    // off.
    for (auto& [component, receiver] : receivers)
      if (component->active_and_enabled()) receiver->on_animator_ik(int(l));
    // Solved after each layer's receivers, so those of the next IK layer see the limbs already
    // bent.
    solve_limbs();
  }
  // Cleared after the last layer and not between layers: a weight set for one layer still counts
  // for the next.
  for (TwoBoneGoal& g : goals_) g.position_weight = g.rotation_weight = g.hint_weight = 0.0f;
}

void Animator::solve_limbs() {
  const auto& limbs = compiled_->limbs();
  // Limbs are stored by goal number, so the same index picks the limb and its goal. A hint weight
  // alone does not start the solver, and a limb with a missing part is left as posed.
  for (size_t g = 0; g < limbs.size(); ++g) {
    const TwoBoneGoal& goal = goals_[g];
    if (!limbs[g].defined() || (goal.position_weight <= 0.0f && goal.rotation_weight <= 0.0f))
      continue;
    Object* upper = parts_[size_t(limbs[g].upper)].object.get();
    Object* lower = parts_[size_t(limbs[g].lower)].object.get();
    Object* end = parts_[size_t(limbs[g].end)].object.get();
    if (upper && lower && end) solve_two_bone(upper->node(), lower->node(), end->node(), goal);
  }
}

}  // namespace wh
