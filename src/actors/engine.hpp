#pragma once
// The engine of a vehicle: its speed follows the driven wheels through the
// gearbox, and its power curve (one entry per 1000 rpm) gives the torque the
// gearbox passes on.
#include <vector>

#include "actors/turbine.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/handle.hpp"

namespace wh {

class CarController;

struct Engine {
  float maxRpm = 4200;
  float currentRpm = 0;
  float minRpm = 700;  // idle
  float load = 0;      // throttle load, 0..1
  bool hasTurbine = false;
  Ref<AudioSource> sound;
  Turbine turbine;
  // Power at 0, 1000, 2000, ... rpm.
  std::vector<float> powerArray{0, 30, 60, 80, 95, 105, 100};

  void describe(Fields& f) {
    f("maxRpm", maxRpm)("currentRpm", currentRpm)("minRpm", minRpm)("load", load)(
        "hasTurbine", hasTurbine)("sound", sound)("turbine", turbine)("powerArray", powerArray);
  }

  // One physics step: engine speed, torque for the gearbox and throttle load.
  void Main(CarController& controller);
  // The power curve read between its two neighbouring entries; at or past the
  // last entry the curve stays at that entry.
  static float getPowerAtRpm(const std::vector<float>& powerArray, float rpm);
};

}  // namespace wh
