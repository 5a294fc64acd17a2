// The record file keeps every kind of input event exactly: names with
// spaces, floats to the last bit, frame times and window sizes that change.
#include <gtest/gtest.h>

#include <fstream>

#include "app/program_support.hpp"
#include "app/replay/input_record.hpp"

namespace wh::test {
namespace {

using Kind = InputEvent::Kind;

// Builds one event of each kind, writes them into a short record, reads the file back and compares
// frame by frame. event() fills an InputEvent from its arguments, with defaults for the fields a
// kind doesn't use. The writer is opened, given its frames in rising order and finished inside a
// block of its own, so it is gone before the reader opens the file.
InputEvent event(Kind kind, int code = 0, bool down = false, float value = 0, Vec2 pos = {},
                 Vec2 delta = {}, std::string name = {}, int64_t finger = 0, int pad = 0) {
  InputEvent e;
  e.kind = kind;
  e.code = code;
  e.down = down;
  e.value = value;
  e.position = pos;
  e.delta = delta;
  e.name = std::move(name);
  e.finger = finger;
  e.pad = pad;
  return e;
}

TEST(InputRecordFile, EveryEventKindComesBackExactly) {
  // The values are picked to show loss: -0.1f has no exact binary form, the finger number needs
  // more than 32 bits, and two names contain a space.
  const std::vector<InputEvent> events = {
      event(Kind::Key, 45, true),
      event(Kind::PadButton, 3, false, 0, {}, {}, {}, 0, 7),
      event(Kind::PadAxis, 4, false, -0.1f, {}, {}, {}, 0, 2147483647),
      event(Kind::PadLost, 0, false, 0, {}, {}, {}, 0, 7),
      event(Kind::MouseMotion, 0, false, 0, {640.5f, 1e-7f}, {-3, 0.333333343f}),
      event(Kind::MouseButton, 1, true, 0, {12, 700}),
      event(Kind::MouseWheel, 0, false, -1.25f),
      event(Kind::Touch, 2, false, 0, {1, 2}, {}, {}, 1234567890123LL),
      event(Kind::ReleaseAll),
      event(Kind::ScriptAxis, 0, false, 0.7f, {}, {}, "Mouse X"),
      event(Kind::ScriptButton, 0, true, 0, {}, {}, "Toggle Walk"),
      event(Kind::ScriptPress, 0, false, 0, {}, {}, "Fire"),
      event(Kind::ScriptClear),
  };
  // A kind added to the enum without an event in this list stops the test here.
  ASSERT_EQ(events.size(), size_t(Kind::COUNT));
  ScratchDir dir;
  const auto file = dir.path() / "r.rec";
  RecordHeader header;
  header.content = 0xfedcba9876543210ULL;
  // The largest 64-bit unsigned value, which a signed integer or a double on the way would spoil.
  header.seed = 18446744073709551615ULL;
  header.start = "scene Drive Test";
  {
    RecordWriter w;
    ASSERT_TRUE(w.open(file, header, nullptr));
    w.frame(0, header.frame_seconds, header.screen, {});
    w.frame(1, 0.0171234f, {800, 600}, events);
    // The frame time returns to the header's value while the window stays at 800 by 600.
    w.frame(2, header.frame_seconds, {800, 600}, {events[0]});
    // Only frames 0 to 2 were written, so the count of 4 alone makes frame 3 exist. It must come
    // back without events.
    ASSERT_TRUE(w.finish(4, 0x0123456789abcdefULL));
  }
  InputRecord r;
  std::string error;
  ASSERT_TRUE(InputRecord::read(file, r, &error)) << error;
  EXPECT_EQ(r.header.content, header.content);
  EXPECT_EQ(r.header.seed, header.seed);
  EXPECT_EQ(r.header.start, header.start);
  EXPECT_EQ(r.end_state, 0x0123456789abcdefULL);
  ASSERT_EQ(r.frames.size(), 4u);
  EXPECT_TRUE(r.frames[0].events.empty());
  EXPECT_EQ(r.frames[1].events, events);
  EXPECT_EQ(r.frames[1].dt, 0.0171234f);
  EXPECT_EQ(r.frames[2].dt, header.frame_seconds);
  // A frame with no lines of its own keeps the last window size.
  EXPECT_EQ(r.frames[0].screen, header.screen);
  EXPECT_EQ(r.frames[3].screen, Vec2(800, 600));
  EXPECT_TRUE(r.frames[3].events.empty());
}

}  // namespace
}  // namespace wh::test
