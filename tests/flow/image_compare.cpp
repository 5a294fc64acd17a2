/*
 * Judges a rendered frame against a PNG on disk and leaves evidence when they disagree.
 * match_reference drives the rest: it either writes the reference and stops, or reads it, measures
 * with compare_images and calls difference_picture after a failure. Both of those apply
 * channel_difference with the same tolerance, so the red pixels in the picture are the ones that
 * were counted.
 */
#include "image_compare.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/render/image_file.hpp"

namespace wh::test {
namespace fs = std::filesystem;

namespace {

// The largest difference of the three colour channels of one pixel, 0..1.
float channel_difference(const FrameImage& a, const FrameImage& b, size_t pixel) {
  // Bytes are widened to int so the subtraction can go negative. Pixels are four bytes apart but c
  // stops before the fourth, so alpha never counts. Channels of 200 and 230 give 30 / 255, about
  // 0.118.
  int worst = 0;
  for (size_t c = 0; c < 3; ++c)
    worst = std::max(worst, std::abs(int(a.rgba[pixel * 4 + c]) - int(b.rgba[pixel * 4 + c])));
  return float(worst) / 255.0f;
}

bool updating_references() {
  // getenv gives null for an unset variable, and a string_view must not be built from null, hence
  // the test first. Values such as "true" leave the comparison on.
  const char* v = std::getenv("WH_UPDATE_REFERENCES");
  return v && std::string_view(v) == "1";
}

}  // namespace

ImageDiff compare_images(const FrameImage& actual, const FrameImage& expected,
                         float channel_tolerance) {
  ImageDiff d;
  d.same_size = actual.width == expected.width && actual.height == expected.height &&
                actual.rgba.size() == expected.rgba.size();
  // The loop below indexes both buffers with one pixel number, so it needs equal sizes. Leaving
  // here keeps total at 0, which makes fraction() return 1.
  if (!d.same_size) return d;
  d.total = actual.width * actual.height;
  for (size_t p = 0; p < size_t(d.total); ++p) {
    const float diff = channel_difference(actual, expected, p);
    d.worst = std::max(d.worst, diff);
    if (diff > channel_tolerance) ++d.differing;
  }
  return d;
}

FrameImage difference_picture(const FrameImage& actual, const FrameImage& expected,
                              float channel_tolerance) {
  FrameImage out = actual;
  if (compare_images(actual, expected, channel_tolerance).same_size == false) return out;
  for (size_t p = 0; p < size_t(actual.width * actual.height); ++p) {
    uint8_t* px = &out.rgba[p * 4];
    if (channel_difference(actual, expected, p) > channel_tolerance) {
      px[0] = 255;
      px[1] = px[2] = 0;
    } else {
      // Quartering brings 0..255 down to 0..63, and adding 150 gives 150..213: pale, and within a
      // byte.
      for (size_t c = 0; c < 3; ++c) px[c] = uint8_t(px[c] / 4 + 150);
    }
    px[3] = 255;
  }
  return out;
}

std::string match_reference(const FrameImage& actual, const fs::path& dir, const std::string& name,
                            const fs::path& out_dir, const ReferenceCheck& check) {
  const fs::path reference = dir / (name + ".png");
  std::string error;
  if (updating_references()) {
    fs::create_directories(dir);
    return write_png(reference, actual, &error) ? std::string() : error;
  }
  FrameImage expected;
  if (!read_png(reference, expected, &error))
    return "no reference " + reference.string() + " (" + error +
           "); run with WH_UPDATE_REFERENCES=1 to make it";
  const ImageDiff d = compare_images(actual, expected, check.channel_tolerance);
  // With the default 0.01, a 100 by 100 frame passes with 100 differing pixels and fails with 101.
  if (d.same_size && d.fraction() <= check.max_fraction) return {};
  fs::create_directories(out_dir);
  const fs::path got = out_dir / (name + ".actual.png");
  const fs::path diff = out_dir / (name + ".diff.png");
  write_png(got, actual, &error);
  write_png(diff, difference_picture(actual, expected, check.channel_tolerance), &error);
  if (!d.same_size)
    return name + ": size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
           " against the reference's " + std::to_string(expected.width) + "x" +
           std::to_string(expected.height) + "; frame in " + got.string();
  return name + ": " + std::to_string(d.differing) + " of " + std::to_string(d.total) +
         " pixels differ (" + std::to_string(100.0f * d.fraction()) + "%, allowed " +
         std::to_string(100.0f * check.max_fraction) + "%); frame in " + got.string() +
         ", differences in " + diff.string();
}

}  // namespace wh::test
