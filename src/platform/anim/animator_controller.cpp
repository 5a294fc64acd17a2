/*
 * Compiles a controller definition into the form the animator runs, with names replaced by indexes
 * so that play needs no text lookups for parts, clips or conditions. The steps depend on each
 * other: parameters come first, then each layer with its states, then its transitions, and the
 * limbs last. Clips and parts are added to the shared output lists when something first refers to
 * them. The first fault stops the work and is reported with a path into the definition, and no
 * partial controller is handed out.
 */
#include "platform/anim/animator_controller.hpp"

#include <cmath>

#include "platform/anim/anim_hash.hpp"
#include "platform/anim/state_behaviour.hpp"

namespace wh {

// Hashes are unique within a compiled layer, because the compiler refuses a second state with the
// same one. Returns -1 if there is none.
int LayerSpec::find_state(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].hash == hash) return int(i);
  return -1;
}

int AnimatorController::parameter_index(int hash) const {
  auto it = parameter_by_hash_.find(hash);
  return it == parameter_by_hash_.end() ? -1 : it->second;
}

bool AnimatorController::has_ik_pass() const {
  for (const LayerSpec& l : layers_)
    if (l.ik_pass) return true;
  return false;
}

namespace {

// The position in this table is the goal number, used as the index into the compiled limbs and so
// into the animator's goals; the order has to match IkGoal.
const char* const GOAL_NAMES[IK_GOAL_COUNT] = {"LeftHand", "RightHand", "LeftFoot", "RightFoot"};

// Leaves `out` untouched on an unknown word, so the result counts only when this returns true.
bool parse_type(const std::string& s, ParamType& out) {
  if (s == "bool")
    out = ParamType::Bool;
  else if (s == "float")
    out = ParamType::Float;
  else if (s == "int")
    out = ParamType::Int;
  else if (s == "trigger")
    out = ParamType::Trigger;
  else
    return false;
  return true;
}

bool parse_mode(const std::string& s, ConditionMode& out) {
  static const std::pair<const char*, ConditionMode> MODES[] = {
      {"true", ConditionMode::True},       {"false", ConditionMode::False},
      {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
      {"equals", ConditionMode::Equals},   {"not_equal", ConditionMode::NotEqual},
      {"trigger", ConditionMode::Trigger}};
  for (const auto& [name, mode] : MODES)
    if (s == name) {
      out = mode;
      return true;
    }
  return false;
}

// Pairs each parameter type with the tests it allows. A trigger accepts "true" as well as
// "trigger", and a float has no equality test.
bool mode_fits(ConditionMode mode, ParamType type) {
  switch (type) {
    case ParamType::Bool:
      return mode == ConditionMode::True || mode == ConditionMode::False;
    case ParamType::Float:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case ParamType::Int:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less ||
             mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
    case ParamType::Trigger:
      return mode == ConditionMode::Trigger || mode == ConditionMode::True;
  }
  return false;
}

}  // namespace

// Turns a ControllerDef into an AnimatorController, stopping at the first fault.
class ControllerCompiler {
 public:
  // Both arguments are kept by reference and have to outlive the compiler, as they do in
  // compile().
  ControllerCompiler(const ControllerDef& def, const AnimatorController::ClipSetLookup& sets)
      : def_(def), sets_(sets), out_(std::make_shared<AnimatorController>()) {}

  std::shared_ptr<const AnimatorController> run() {
    // States and conditions look parameters up by name, so these must be complete first.
    if (!parameters()) return nullptr;
    if (!def_.layers.empty() && !def_.states.empty()) {
      fail("/states", "give either \"layers\" or top-level \"states\", not both");
      return nullptr;
    }
    // The flat form becomes a single layer. Its empty path prefix makes faults read
    // "/states/0/name", matching where the author wrote them.
    if (def_.layers.empty()) {
      LayerDef base;
      base.ik_pass = def_.ik_pass;
      base.default_state = def_.default_state;
      base.states = def_.states;
      base.transitions = def_.transitions;
      if (!layer(base, "")) return nullptr;
    } else {
      for (size_t i = 0; i < def_.layers.size(); ++i)
        if (!layer(def_.layers[i], "/layers/" + std::to_string(i))) return nullptr;
    }
    // Comes last because the default limbs depend on whether a finished layer has an IK pass.
    if (!limbs()) return nullptr;
    return out_;
  }

  const std::string& error() const { return error_; }

 private:
  // Keeps only the first fault and returns false, so a caller can report and leave in one
  // statement.
  bool fail(const std::string& pointer, const std::string& what) {
    if (error_.empty()) error_ = (pointer.empty() ? std::string("/") : pointer) + ": " + what;
    return false;
  }

  bool parameters() {
    for (size_t i = 0; i < def_.parameters.size(); ++i) {
      const ParameterDef& d = def_.parameters[i];
      const std::string p = "/parameters/" + std::to_string(i);
      ParameterSpec s;
      s.name = d.name;
      s.hash = animator_hash(d.name);
      if (d.name.empty()) return fail(p + "/name", "a parameter needs a name");
      if (!parse_type(d.type, s.type))
        return fail(p + "/type",
                    "unknown parameter type '" + d.type + "' (bool, float, int or trigger)");
      // The check is by hash, so two different names that hash alike are refused as well; an
      // animator could not tell them apart.
      if (out_->parameter_by_hash_.count(s.hash))
        return fail(p + "/name", "parameter '" + d.name + "' is declared twice");
      s.default_bool = d.default_bool;
      s.default_float = d.default_float;
      s.default_int = d.default_int;
      // The size before the push is the new entry's index: the first parameter gets 0.
      out_->parameter_by_hash_[s.hash] = int(out_->parameters_.size());
      out_->parameters_.push_back(std::move(s));
    }
    return true;
  }

  // The pointer goes into parameters_, which no longer grows once parameters() has returned.
  const ParameterSpec* find_parameter(const std::string& name) const {
    const int i = out_->parameter_index(animator_hash(name));
    return i < 0 ? nullptr : &out_->parameters_[size_t(i)];
  }

  bool layer(const LayerDef& d, const std::string& p) {
    LayerSpec l;
    l.name = d.name;
    l.weight = d.weight;
    l.ik_pass = d.ik_pass;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(d.weight >= 0.0f && d.weight <= 1.0f))
      return fail(p + "/weight", "a layer weight is between 0 and 1");
    if (d.states.empty()) return fail(p + "/states", "a layer needs at least one state");
    // All states go in before the default state and the transitions are resolved, so a transition
    // may name a state listed after its source.
    for (size_t i = 0; i < d.states.size(); ++i)
      if (!state(d.states[i], p + "/states/" + std::to_string(i), l)) return false;
    if (!d.default_state.empty()) {
      l.default_state = l.find_state(animator_hash(d.default_state));
      if (l.default_state < 0)
        return fail(p + "/default_state", "no state '" + d.default_state + "'");
    }
    for (size_t i = 0; i < d.transitions.size(); ++i)
      if (!transition(d.transitions[i], p + "/transitions/" + std::to_string(i), l)) return false;
    out_->layers_.push_back(std::move(l));
    return true;
  }

  bool state(const StateDef& d, const std::string& p, LayerSpec& l) {
    StateSpec s;
    s.name = d.name;
    s.hash = animator_hash(d.name);
    s.length = d.length;
    s.speed = d.speed;
    s.loop = d.loop;
    s.behaviours = d.behaviours;
    if (d.name.empty()) return fail(p + "/name", "a state needs a name");
    // Looks only in this layer; another layer may use the same state name.
    if (l.find_state(s.hash) >= 0)
      return fail(p + "/name", "state '" + d.name + "' is declared twice");
    // The negated comparison also turns away NaN.
    if (!(d.length > 0.0f)) return fail(p + "/length", "a state's length is above 0 seconds");
    if (!std::isfinite(d.speed)) return fail(p + "/speed", "expected a finite speed");
    if (!d.speed_parameter.empty()) {
      const ParameterSpec* sp = find_parameter(d.speed_parameter);
      if (!sp || sp->type != ParamType::Float)
        return fail(p + "/speed_parameter", "no float parameter '" + d.speed_parameter + "'");
      s.speed_parameter = out_->parameter_index(sp->hash);
    }
    // Unknown behaviour names stop the compile here, where Animator::install() would pass over
    // them without a word.
    for (size_t i = 0; i < d.behaviours.size(); ++i)
      if (!StateBehaviourRegistry::has(d.behaviours[i]))
        return fail(p + "/behaviours/" + std::to_string(i),
                    "no state behaviour '" + d.behaviours[i] + "' is registered");
    if (!d.clip.empty()) {
      s.clip = clip(d.clip, p + "/clip");
      if (s.clip < 0) return false;
    }
    l.states.push_back(std::move(s));
    return true;
  }

  bool transition(const TransitionDef& d, const std::string& p, LayerSpec& l) {
    Transition t;
    t.duration = d.duration;
    t.offset = d.offset;
    t.exit_time = d.exit_time;
    t.sync = d.sync;
    t.can_transition_to_self = d.can_transition_to_self;
    // "*" skips the lookup. A `from` below 0 is how the filing at the end recognises a transition
    // that can start from any state.
    if (d.from != "*") {
      t.from = l.find_state(animator_hash(d.from));
      if (t.from < 0) return fail(p + "/from", "no state '" + d.from + "'");
    }
    t.to = l.find_state(animator_hash(d.to));
    if (t.to < 0) return fail(p + "/to", "no state '" + d.to + "'");
    if (!(d.duration >= 0.0f)) return fail(p + "/duration", "a duration is 0 seconds or more");
    // With neither, nothing would say when the transition fires.
    if (d.conditions.empty() && !t.has_exit_time())
      return fail(p, "a transition needs a condition or an exit time");
    for (size_t i = 0; i < d.conditions.size(); ++i) {
      Condition c;
      if (!condition(d.conditions[i], p + "/conditions/" + std::to_string(i), c)) return false;
      t.conditions.push_back(c);
    }
    // Transitions live in one list per layer; any_state and the states hold indexes into it, in
    // the order of the definition.
    const int index = int(l.transitions.size());
    l.transitions.push_back(std::move(t));
    if (l.transitions.back().from < 0)
      l.any_state.push_back(index);
    else
      l.states[size_t(l.transitions.back().from)].transitions.push_back(index);
    return true;
  }

  bool condition(const ConditionDef& d, const std::string& p, Condition& c) {
    const ParameterSpec* sp = find_parameter(d.parameter);
    if (!sp) return fail(p + "/parameter", "no parameter '" + d.parameter + "'");
    c.parameter = out_->parameter_index(sp->hash);
    if (!parse_mode(d.mode, c.mode)) return fail(p + "/mode", "unknown mode '" + d.mode + "'");
    if (!mode_fits(c.mode, sp->type))
      return fail(p + "/mode",
                  "mode '" + d.mode + "' does not fit parameter '" + d.parameter + "'");
    c.threshold = d.threshold;
    // For an int parameter the rounded value must equal the threshold given: 2.0 becomes 2 and
    // passes, 2.5 rounds to 3 and is refused. Float parameters skip that check.
    c.int_threshold = int(std::lround(d.threshold));
    if (sp->type == ParamType::Int && float(c.int_threshold) != d.threshold)
      return fail(p + "/threshold", "an int parameter compares with a whole number");
    return true;
  }

  // Index of the named clip in the output, compiling it on first use; -1 on a fault.
  int clip(const std::string& name, const std::string& p) {
    for (size_t i = 0; i < out_->clips_.size(); ++i)
      if (out_->clips_[i].name() == name) return int(i);
    // The definition's own clips win over the sets, and the sets are asked in the order listed.
    // The search ends at the first hit, so a later set that cannot be found goes unreported.
    const ClipDef* found = find_clip(def_.clips, name);
    for (size_t i = 0; !found && i < def_.clip_sets.size(); ++i) {
      std::string why;
      const ClipSetDef* set = sets_ ? sets_(def_.clip_sets[i], why) : nullptr;
      if (!set) {
        fail("/clip_sets/" + std::to_string(i), why.empty() ? "no clip set" : why);
        return -1;
      }
      found = find_clip(set->clips, name);
    }
    if (!found) {
      fail(p, "no clip '" + name + "'");
      return -1;
    }
    for (size_t i = 0; i < found->channels.size(); ++i)
      if (found->channels[i].part.empty()) {
        fail(p, "clip '" + name + "' has a channel without a part");
        return -1;
      }
    // Part names in the channels become indexes here, and names not seen before are added to the
    // part list.
    out_->clips_.push_back(
        Clip::from_def(*found, [this](const std::string& part) { return part_index(part); }));
    return int(out_->clips_.size()) - 1;
  }

  static const ClipDef* find_clip(const std::vector<ClipDef>& clips, const std::string& name) {
    for (const ClipDef& c : clips)
      if (c.name == name) return &c;
    return nullptr;
  }

  // Clips and limbs share this list, and the animator binds its parts in the same order. With
  // "Hips" and "Head" known, "Hips" gives 0 and a new "LeftLeg" gives 2.
  int part_index(const std::string& name) {
    for (size_t i = 0; i < out_->parts_.size(); ++i)
      if (out_->parts_[i] == name) return int(i);
    out_->parts_.push_back(name);
    return int(out_->parts_.size()) - 1;
  }

  bool limbs() {
    // A copy, so the default limbs can be added without touching the caller's definition.
    std::vector<LimbDef> limbs = def_.limbs;
    // Only the arms have defaults; a controller that wants foot goals has to list its limbs, and
    // then the arms as well if it uses them.
    if (limbs.empty() && out_->has_ik_pass()) {
      limbs.push_back({"LeftHand", "LeftArm", "LeftForeArm", "LeftHand"});
      limbs.push_back({"RightHand", "RightArm", "RightForeArm", "RightHand"});
    }
    for (size_t i = 0; i < limbs.size(); ++i) {
      const LimbDef& d = limbs[i];
      const std::string p = "/limbs/" + std::to_string(i);
      int goal = -1;
      for (int g = 0; g < IK_GOAL_COUNT; ++g)
        if (d.goal == GOAL_NAMES[g]) goal = g;
      if (goal < 0)
        return fail(p + "/goal", "unknown IK goal '" + d.goal +
                                     "' (LeftHand, RightHand, LeftFoot or RightFoot)");
      if (d.upper.empty() || d.lower.empty() || d.end.empty())
        return fail(p, "a limb names its upper, lower and end parts");
      // Stored by goal, not by place in the list, so a second limb for the same goal replaces the
      // first. The parts are registered even if no clip moves them, which lets the animator reset
      // them to rest before each solve.
      out_->limbs_[size_t(goal)] = {part_index(d.upper), part_index(d.lower), part_index(d.end)};
    }
    return true;
  }

  const ControllerDef& def_;
  const AnimatorController::ClipSetLookup& sets_;
  std::shared_ptr<AnimatorController> out_;
  std::string error_;
};

// Returns null on a fault, with the label in front of the message, as in "definition:
// /states/0/name: a state needs a name". On success `error` is left as it was.
std::shared_ptr<const AnimatorController> AnimatorController::compile(
    const ControllerDef& def, std::string_view label, const ClipSetLookup& clip_sets,
    std::string& error) {
  ControllerCompiler compiler(def, clip_sets);
  auto out = compiler.run();
  if (!out) error = std::string(label) + ": " + compiler.error();
  return out;
}

}  // namespace wh
