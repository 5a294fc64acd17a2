#pragma once
// The level countdown of the gameplay scene: counts the remaining time down
// while it runs, shows it as minutes and seconds, slides its label in and out
// of view, and fails the level 2 seconds after the time has run out.
#include <string_view>

#include "platform/core/component.hpp"

namespace wh {

class Text;

class Timer : public Component {
  WH_COMPONENT(Timer)
 public:
  static constexpr float SHOWN_Y = 0;     // local height of the visible label
  static constexpr float HIDDEN_Y = 255;  // local height out of view
  static constexpr float SLIDE_SECONDS = 0.5f;
  static constexpr float GAME_OVER_DELAY = 2;
  static constexpr int LABEL_CAPACITY = 24;  // longest label, with room to spare

  float totalTime = 120;  // seconds left
  static Timer* Instance;
  Ref<Text> timer;
  bool startTimer = false;
  ObjRef TimeOverText;

  void describe(Fields& f) override;
  static void register_operations(Operations<Timer>& ops);
  void awake() override;
  void on_destroy() override;
  void update() override;

  void StartTimer();
  void StopTime();
  void MakeGameOver();
  void MakeGameComplete();
  void UpdateLevelTimer(float totalSeconds);

  // The label for `totalSeconds` ("02:05"), written into `out`; false when
  // the time has run out (nothing written).
  static bool format_countdown(float totalSeconds, char (&out)[LABEL_CAPACITY],
                               std::string_view& label);

 private:
  void time_up();
  void show(std::string_view label);
  void slide(float y);

  char shown_[LABEL_CAPACITY] = {};
  int shown_length_ = -1;  // nothing shown yet
};

}  // namespace wh
