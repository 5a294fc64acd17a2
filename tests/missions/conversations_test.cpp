// The two conversations of level 1: the opening cutscene and the arrival at
// the zoo car park, line by line on their timetables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "actors/car_controller.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "mission_levels.hpp"
#include "missions/level1_parking.hpp"
#include "missions/talk.hpp"
#include "platform/anim/animator.hpp"

namespace wh::test {
namespace {

enum class Who { Officer, Principal };

struct Line {
  double at;  // seconds after the start of the timetable
  Who who;
  const char* text;
};

// The speaker's panel shows the line and the speaker talks; the listener's
// panel is hidden and the listener idles.
void expect_speaking(MissionWorld& w, const Line& l) {
  const bool officer = l.who == Who::Officer;
  const std::string speaker = officer ? "Officer" : "Principal";
  const std::string listener = officer ? "Principal" : "Officer";
  EXPECT_TRUE(w.active("Level/" + speaker + "Canv"));
  EXPECT_FALSE(w.active("Level/" + listener + "Canv"));
  EXPECT_EQ(w.text("Level/" + speaker + "Canv/Line"), l.text);
  EXPECT_TRUE(w.animator("Level/" + speaker).get_bool("Talk"));
  EXPECT_FALSE(w.animator("Level/" + speaker).get_bool("Idle"));
  EXPECT_FALSE(w.animator("Level/" + listener).get_bool("Talk"));
  EXPECT_TRUE(w.animator("Level/" + listener).get_bool("Idle"));
}

// The lines of a timetable: each is shown from its time, and the one before
// it is still shown just before then.
void expect_lines(MissionWorld& w, const std::vector<Line>& lines,
                  const std::function<void(double)>& each_check = {}) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    SCOPED_TRACE(l.text);
    w.run_to(l.at - 0.05);
    if (i > 0) {
      expect_speaking(w, lines[i - 1]);
    } else {
      EXPECT_FALSE(w.active("Level/OfficerCanv") || w.active("Level/PrincipalCanv"));
    }
    if (each_check) each_check(l.at - 0.05);
    w.run_to(l.at + 0.05);
    expect_speaking(w, l);
    if (each_check) each_check(l.at + 0.05);
  }
}

const std::vector<Line> OPENING = {
    {1, Who::Officer, "Hi Mr George! Why you call me to come quickly?"},
    {6, Who::Principal, "Hi Catherine! thanks for coming we need your help."},
    {11, Who::Officer, "Sure, Tell me your problem ?"},
    {16, Who::Principal,
     "We have built a zoo for children in city and we want you to fill it with animals."},
    {24, Who::Officer, "That's great, we have to visit the zoo place first."},
    {29, Who::Principal, "Yes why not, let's go and visit the place first."},
    {34, Who::Officer, "Ok let's go."},
};

TEST(StartCutscene, ConversationFollowsItsTimetable) {
  MissionWorld w(opening_cutscene());
  w.step();
  w.mark();  // the conversation starts with the level, in the first frame
  auto car_not_yet_available = [&w](double t) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(w.active("Level/Set"));
    EXPECT_FALSE(w.active("Level/Car"));
    EXPECT_FALSE(w.active("Level/CarCam"));
    EXPECT_FALSE(w.active("Level/Arrows"));
    EXPECT_FLOAT_EQ(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_HIDDEN_Y);
    EXPECT_FALSE(w.timer().startTimer);
  };
  expect_lines(w, OPENING, car_not_yet_available);

  w.run_to(36.95);
  EXPECT_FALSE(w.active("Canvas/Fader/LeftGate"));
  w.run_to(37.05);
  EXPECT_TRUE(w.active("Canvas/Fader/LeftGate"));
  EXPECT_TRUE(w.active("Canvas/Fader/RightGate"));
  car_not_yet_available(37.05);
  w.run_to(38.05);  // behind the closed gates the set gives way to the car
  EXPECT_FALSE(w.active("Level/Set"));
  EXPECT_TRUE(w.active("Level/Car"));
  EXPECT_TRUE(w.active("Level/CarCam"));
  expect_speaking(w, OPENING.back());  // the panels lie outside the set: the last line stays
  w.run_to(39.95);
  EXPECT_FALSE(w.active("Level/Arrows"));
  EXPECT_FLOAT_EQ(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_HIDDEN_Y);
  EXPECT_FALSE(w.timer().startTimer);
  w.run_to(40.05);
  EXPECT_TRUE(w.active("Level/Arrows"));
  EXPECT_TRUE(w.timer().startTimer);
  EXPECT_GT(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_HIDDEN_Y);
  w.run_to(41.1);
  EXPECT_FLOAT_EQ(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_SHOWN_Y);
  const float left = w.timer().totalTime;
  w.run_to(43.1);
  EXPECT_NEAR(w.timer().totalTime, left - 2, 0.05f) << "the limit starts after the conversation";
}

const std::vector<Line> ARRIVAL = {
    {16, Who::Officer, "You have built a nice zoo Mr.George!"},
    {20, Who::Principal, "Thanks, Catherirne."},
    {23, Who::Officer, "I am sending my team to forest to capture different animals for zoo."},
    {29, Who::Principal, "That's great ! Thanks."},
};

TEST(Level1Parking, ArrivalFollowsItsTimetableAndCompletesTheLevel) {
  MissionWorld w(level1_arrival());
  w.step();
  w.push("Level/Car", CAR_SPEED);
  ASSERT_TRUE(w.until_taken("Level/Car"));  // times from here on count from the entry
  struct Cut {
    double at;
    const char* off;  // deactivated then (or null)
    const char* on;   // activated then
  };
  for (const Cut c :
       {Cut{1, "Level/CarCam", "Level/ParkingCam"}, Cut{3, nullptr, "Level/ParkingCar"},
        Cut{13, nullptr, "Canvas/Fader/Fade"},  // the first cover ended at 4 s
        Cut{15, "Level/ParkingCam", "Level/ZooCam"}}) {
    SCOPED_TRACE(c.on);
    w.run_to(c.at - 0.05);
    if (c.off) {
      EXPECT_TRUE(w.active(c.off));
    }
    EXPECT_FALSE(w.active(c.on));
    w.run_to(c.at + 0.05);
    if (c.off) {
      EXPECT_FALSE(w.active(c.off));
    }
    EXPECT_TRUE(w.active(c.on));
  }
  expect_lines(w, ARRIVAL);
  w.run_to(31.95);
  EXPECT_FALSE(w.active("Canvas/Fader/Radial"));
  w.run_to(32.05);
  EXPECT_TRUE(w.active("Canvas/Fader/Radial"));
  w.run_to(33.95);
  EXPECT_FALSE(w.gm().isCompleted);
  w.run_to(34.05);
  EXPECT_TRUE(w.gm().isCompleted);
  EXPECT_TRUE(w.active("Canvas/pnLevelComplete"));
  expect_speaking(w, ARRIVAL.back());  // the last line stays under the result panel
}

// Skipped as the car stops, the arrival still plays every step in its order,
// only fast, and hands over with the clock at normal speed.
TEST(Level1Parking, SkipPlaysTheArrivalFastToTheCompletion) {
  MissionWorld w(level1_arrival());
  w.step();
  w.push("Level/Car", CAR_SPEED);
  ASSERT_TRUE(w.until_taken("Level/Car"));
  w.obj("Level/Park")->get_component<Level1Parking>()->Skip();
  EXPECT_EQ(w->clock().time_scale(), TalkSkip::TIME_SCALE);
  std::vector<std::string> seen;  // the cuts and the lines, as they come
  const auto note = [&seen](const std::string& what) {
    if (std::find(seen.begin(), seen.end(), what) == seen.end()) seen.push_back(what);
  };
  double real = 0;
  for (; real < 4 && !w.gm().isCompleted; real += 1.0 / 60) {
    w.step();
    if (w.active("Level/ParkingCam")) note("parking camera");
    if (w.active("Level/ZooCam")) note("zoo camera");
    for (const char* panel : {"Level/OfficerCanv", "Level/PrincipalCanv"})
      if (w.active(panel)) note(w.text(std::string(panel) + "/Line"));
  }
  ASSERT_TRUE(w.gm().isCompleted) << "not completed within 4 s";
  std::vector<std::string> expected = {"parking camera", "zoo camera"};
  for (const Line& l : ARRIVAL) expected.push_back(l.text);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
}

}  // namespace
}  // namespace wh::test
