#pragma once
// Analytic two-bone IK: bends an upper bone and a lower bone (shoulder and
// elbow, hip and knee) so that the end part reaches a goal, with the middle
// joint bent toward a hint. The bones are the parts' origins: upper at the
// shoulder, lower at the elbow, end at the wrist.
#include "platform/core/math.hpp"

namespace wh {

class Node;

struct TwoBoneGoal {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float position_weight = 0.0f;  // 0 keeps the animated pose, 1 reaches the goal
  float rotation_weight = 0.0f;  // of the end part's world rotation
  Vec3 hint{0.0f};
  float hint_weight = 0.0f;  // 0 keeps the animated bend direction
};

// A goal out of reach straightens the limb toward it. The lower part may be a
// child of the upper one and the end a child of the lower one, or not.
void solve_two_bone(Node& upper, Node& lower, Node& end, const TwoBoneGoal& goal);

}  // namespace wh
