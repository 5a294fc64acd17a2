#pragma once
// Components that take part in an animator's inverse-kinematics pass derive
// from this as well as from Component. Each frame, after the animated pose is
// applied and for every layer that has the IK pass on, the animator calls
// on_animator_ik(layer) of each enabled receiver on its own object; the
// receiver sets goals and hints (Animator::set_ik_position and friends), and
// the animator then bends the limbs toward them. Goals last one pass.
namespace wh {

class AnimatorIkReceiver {
 public:
  virtual ~AnimatorIkReceiver() = default;
  virtual void on_animator_ik(int layer) = 0;
};

}  // namespace wh
