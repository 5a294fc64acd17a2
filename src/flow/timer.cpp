/*
 * Takes the frame time off `totalTime` while `startTimer` is set and hands the rest to
 * UpdateLevelTimer. That either shows the label made by format_countdown or, when no label can be
 * made, calls time_up. time_up stops the count and schedules MakeGameOver by its registered name.
 */
#include "flow/timer.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

#include "flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tweener.hpp"
#include "platform/ui/text.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Timer)

Timer* Timer::Instance = nullptr;

void Timer::describe(Fields& f) {
  f("totalTime", totalTime)("timer", timer)("startTimer", startTimer)("TimeOverText", TimeOverText);
}

void Timer::register_operations(Operations<Timer>& ops) {
  ops.add("StartTimer", &Timer::StartTimer)
      .add("StopTime", &Timer::StopTime)
      .add("MakeGameOver", &Timer::MakeGameOver)
      .add("MakeGameComplete", &Timer::MakeGameComplete);
}

void Timer::awake() {
  Instance = this;
}

void Timer::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void Timer::update() {
  if (!startTimer) return;
  totalTime -= time().delta_time();
  UpdateLevelTimer(totalTime);
}

void Timer::StartTimer() {
  slide(SHOWN_Y);
  startTimer = true;
}

void Timer::StopTime() {
  slide(HIDDEN_Y);
  startTimer = false;
}

void Timer::MakeGameOver() {
  if (Object* o = TimeOverText.get()) o->set_active(false);
  if (GameManager* gm = GameManager::Instance) gm->GameOver(GameManager::REASON_TIME_OVER);
}

void Timer::MakeGameComplete() {
  if (GameManager* gm = GameManager::Instance) gm->LevelComplete();
}

bool Timer::format_countdown(float totalSeconds, char (&out)[LABEL_CAPACITY],
                             std::string_view& label) {
  // Minutes round down, so any negative time gives negative minutes; the
  // seconds keep the sign of the time and round half to even (59.5 -> 60).
  int minutes = int(std::floor(totalSeconds / 60.0f));
  int seconds = int(std::nearbyint(std::fmod(totalSeconds, 60.0f)));
  // Zero itself still gives a label, "00:00"; time is up only below it. At -0.2 the floor already
  // makes the minutes -1.
  if (minutes < 0 || seconds < 0) return false;
  // Rounding can reach a full minute: 59.7 gives 0 minutes and 60 seconds, which becomes "01:00".
  if (seconds == 60) {
    seconds = 0;
    ++minutes;
  }
  const auto r = fmt::format_to_n(out, LABEL_CAPACITY, "{:02}:{:02}", minutes, seconds);
  // format_to_n reports the full length even when it had to cut the text, so the view is limited
  // to what fits. No terminator is written; the length travels with the view.
  label = std::string_view(out, std::min<size_t>(r.size, LABEL_CAPACITY));
  return true;
}

void Timer::UpdateLevelTimer(float totalSeconds) {
  char buf[LABEL_CAPACITY];
  std::string_view label;
  if (format_countdown(totalSeconds, buf, label))
    show(label);
  else
    time_up();
}

void Timer::time_up() {
  GameManager* gm = GameManager::Instance;
  if (gm && gm->isOver) return;
  show("00:00");
  slide(HIDDEN_Y);
  // With the count stopped, update does not reach time_up again, so the game over is scheduled
  // once.
  startTimer = false;
  // A level already completed gets its label zeroed and slid away, but no message and no game
  // over.
  if (gm && (gm->isOver || gm->isCompleted)) return;
  if (Object* o = TimeOverText.get()) o->set_active(true);
  if (gm) {
    gm->HideShootingControls();
    gm->HideCarControls();
    gm->HideTeacherControls();
    gm->HideMap();
  }
  invoke("MakeGameOver", GAME_OVER_DELAY);
}

void Timer::show(std::string_view label) {
  // The label changes once a second; leave the text alone between changes.
  if (shown_length_ == int(label.size()) && std::memcmp(shown_, label.data(), label.size()) == 0)
    return;
  std::memcpy(shown_, label.data(), label.size());
  shown_length_ = int(label.size());
  if (Text* t = timer.get()) t->text.assign(label);
}

void Timer::slide(float y) {
  tween::move_local_y(object(), y, SLIDE_SECONDS);
}

}  // namespace wh
