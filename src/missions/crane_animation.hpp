#pragma once
// The crane of the loading scene: it picks the caged animal up, swings it
// onto the scripted truck, and hands the drive to the zoo over to the
// drivable truck with its camera, the driving controls, the minimap, the
// instruction line and the countdown. It runs once, from its start.
#include <functional>

#include "platform/core/component.hpp"

namespace wh {

class CraneAnimation : public Component {
  WH_COMPONENT(CraneAnimation)
 public:
  static constexpr int PICK_MOVES = 5;
  static constexpr int DROP_MOVES = 6;
  static constexpr float PAUSE = 1;  // between the pick-up, the drop and the hand-over

  ObjRef BaseRotor;
  ObjRef LowHand;
  ObjRef UperRotor;
  ObjRef UperHand;
  ObjRef MagnetPully;
  ObjRef Magnet;
  float PickingDuration = 0;
  float DropingDuration = 0;
  ObjRef Cage;
  ObjRef AnimTruck;
  ObjRef TransportTruck;
  ObjRef AnimCam;
  ObjRef TruckCam;
  bool isTrailer = false;
  ObjRef TrailerTruck;

  void describe(Fields& f) override;
  std::string check() const override;
  static void register_operations(Operations<CraneAnimation>& ops);
  void start() override;

  void Picking();
  void Droping();
  void StartTask();

 private:
  enum class Move { Rotate, Position };
  // Tweens `node` to `target` over `d` seconds and then calls `then`; with
  // no time to take it arrives and goes on at once.
  void move(const ObjRef& node, Move kind, Vec3 target, float d, std::function<void()> then);
  void picked();
  void dropped();
  std::string content_problem() const;
};

}  // namespace wh
