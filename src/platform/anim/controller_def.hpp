#pragma once
// What content writes to describe an animator controller: parameters, layers
// of states and transitions, clips of part poses and the IK limbs. The same
// records read a controller file (content/animators/NAME.json), a clip set
// (content/animators/clips/NAME.json) or a controller written inline in an
// Animator component of a scene; AnimatorController compiles and checks them.
#include <string>
#include <vector>

#include "platform/core/fields.hpp"

namespace wh {

// {"name": "IsGrounded", "type": "bool", "default": true}; type is one of
// "bool", "float", "int", "trigger" and decides the type of "default".
struct ParameterDef {
  std::string name;
  std::string type = "float";
  bool default_bool = false;
  float default_float = 0.0f;
  int default_int = 0;

  void describe(Fields& f) {
    f("name", name)("type", type);
    if (type == "bool")
      f("default", default_bool);
    else if (type == "int")
      f("default", default_int);
    else if (type == "float")
      f("default", default_float);
  }
};

// {"parameter": "Speed", "mode": "greater", "threshold": 0.1}; modes: "true",
// "false" (bool), "greater", "less" (float, int), "equals", "not_equal"
// (int), "trigger" (trigger).
struct ConditionDef {
  std::string parameter;
  std::string mode = "true";
  float threshold = 0.0f;

  void describe(Fields& f) { f("parameter", parameter)("mode", mode)("threshold", threshold); }
};

// A transition from the state `from` ("*" for any state) to `to`, when every
// condition holds and, with an exit time of 0 or more, once the source state's
// normalised time has reached it. `duration` is the cross-fade in seconds;
// `offset` the normalised time the target starts at; `sync` starts the target
// at the source's phase instead (walk to run keeps the step).
struct TransitionDef {
  std::string from;
  std::string to;
  float duration = 0.1f;
  float offset = 0.0f;
  float exit_time = -1.0f;
  bool sync = false;
  bool can_transition_to_self = false;  // any-state transitions only
  std::vector<ConditionDef> conditions;

  void describe(Fields& f) {
    f("from", from)("to", to)("duration", duration)("offset", offset)("exit_time", exit_time)(
        "sync", sync)("can_transition_to_self", can_transition_to_self)("conditions", conditions);
  }
};

// A state plays a clip (none: the rest pose). One play lasts `length`
// seconds at speed 1; the float parameter `speed_parameter`, when named,
// multiplies `speed` every frame. `behaviours` names registered state
// behaviours made for each animator that uses the state.
struct StateDef {
  std::string name;
  std::string clip;
  float length = 1.0f;
  bool loop = true;
  float speed = 1.0f;
  std::string speed_parameter;
  std::vector<std::string> behaviours;

  void describe(Fields& f) {
    f("name", name)("clip", clip)("length", length)("loop", loop)("speed", speed)(
        "speed_parameter", speed_parameter)("behaviours", behaviours);
  }
};

// A layer runs its own state machine; layers after the first override the
// parts their clips move, by `weight`. `ik_pass` runs the IK callbacks of the
// animator's object for this layer each frame.
struct LayerDef {
  std::string name = "Base";
  float weight = 1.0f;
  bool ik_pass = false;
  std::string default_state;
  std::vector<StateDef> states;
  std::vector<TransitionDef> transitions;

  void describe(Fields& f) {
    f("name", name)("weight", weight)("ik_pass", ik_pass)("default_state", default_state)(
        "states", states)("transitions", transitions);
  }
};

// A key of a channel: the offset at normalised `time` (0..1 of one play).
struct KeyDef {
  float time = 0.0f;
  Vec3 rotation{0.0f};
  Vec3 position{0.0f};

  void describe(Fields& f) { f("time", time)("rotation", rotation)("position", position); }
};

// How one part moves in a clip, as an offset from its rest pose at phase p
// (0..1 of one play): with s = sin(2 pi (frequency p + phase)),
//   Euler degrees = rotation + swing s + keys(p),  position = position + lift s + keys(p).
// `part` is a descendant's name, or a "a/b" path below the animator's object.
struct ChannelDef {
  std::string part;
  Vec3 rotation{0.0f};
  Vec3 position{0.0f};
  Vec3 swing{0.0f};
  Vec3 lift{0.0f};
  float phase = 0.0f;
  float frequency = 1.0f;
  std::vector<KeyDef> keys;

  void describe(Fields& f) {
    f("part", part)("rotation", rotation)("position", position)("swing", swing)("lift", lift)(
        "phase", phase)("frequency", frequency)("keys", keys);
  }
};

struct ClipDef {
  std::string name;
  std::vector<ChannelDef> channels;

  void describe(Fields& f) { f("name", name)("channels", channels); }
};

// A file of content/animators/clips: {"clips": [...]}.
struct ClipSetDef {
  std::vector<ClipDef> clips;

  void describe(Fields& f) { f("clips", clips); }
};

// A two-bone chain for an IK goal ("LeftHand", "RightHand", "LeftFoot",
// "RightFoot"): the upper bone, the lower bone and the end part, each a part
// name as in channels. The end's origin is what reaches the goal.
struct LimbDef {
  std::string goal;
  std::string upper;
  std::string lower;
  std::string end;

  void describe(Fields& f) { f("goal", goal)("upper", upper)("lower", lower)("end", end); }
};

// A whole controller. `states`, `transitions`, `default_state` and `ik_pass`
// at the top level are the short form of a single base layer; `layers` is
// the long form (not both). Clips are looked up in `clips` first, then in the
// clip sets in order. Without `limbs`, an IK layer uses the humanoid arms
// (LeftArm/LeftForeArm/LeftHand and RightArm/RightForeArm/RightHand).
struct ControllerDef {
  std::vector<ParameterDef> parameters;
  std::vector<LayerDef> layers;
  std::string default_state;
  bool ik_pass = false;
  std::vector<StateDef> states;
  std::vector<TransitionDef> transitions;
  std::vector<ClipDef> clips;
  std::vector<std::string> clip_sets;
  std::vector<LimbDef> limbs;

  bool empty() const { return layers.empty() && states.empty(); }

  void describe(Fields& f) {
    f("parameters", parameters)("layers", layers)("default_state", default_state)(
        "ik_pass", ik_pass)("states", states)("transitions", transitions)("clips", clips)(
        "clip_sets", clip_sets)("limbs", limbs);
  }
};

}  // namespace wh
