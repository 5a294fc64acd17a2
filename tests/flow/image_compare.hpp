#pragma once
// Compares a rendered frame with a stored reference picture: a pixel differs
// when any channel is off by more than a tolerance, and the two match while
// few enough pixels differ. Small driver differences in edge smoothing pass;
// a moved, missing or recoloured element does not.
#include <filesystem>
#include <string>

#include "platform/render/renderer.hpp"

namespace wh::test {

struct ImageDiff {
  bool same_size = false;
  int differing = 0;  // pixels off by more than the tolerance
  int total = 0;
  float worst = 0;  // the largest channel difference, 0..1
  float fraction() const { return total ? float(differing) / float(total) : 1.0f; }
};

ImageDiff compare_images(const FrameImage& actual, const FrameImage& expected,
                         float channel_tolerance);
// Red where the two differ, a faded copy of `actual` elsewhere.
FrameImage difference_picture(const FrameImage& actual, const FrameImage& expected,
                              float channel_tolerance);

struct ReferenceCheck {
  float channel_tolerance = 0.1f;
  float max_fraction = 0.01f;
};

// Empty when `actual` matches the reference PNG of that name in `dir`,
// otherwise why not; a failed comparison leaves the frame and a difference
// picture in `out_dir` to look at. With WH_UPDATE_REFERENCES=1 in the
// environment the reference is written from `actual` instead.
std::string match_reference(const FrameImage& actual, const std::filesystem::path& dir,
                            const std::string& name, const std::filesystem::path& out_dir,
                            const ReferenceCheck& check = {});

}  // namespace wh::test
