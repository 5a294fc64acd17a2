#pragma once
// PNG files: screenshots out, pictures in.
#include <filesystem>
#include <string>

#include "platform/render/renderer.hpp"

namespace wh {

bool write_png(const std::filesystem::path& file, const FrameImage& image, std::string* error);
// Any PNG, converted to RGBA rows from the top.
bool read_png(const std::filesystem::path& file, FrameImage& out, std::string* error);
// The size of a PNG from its header; false when it cannot be read.
bool read_png_size(const std::filesystem::path& file, int& width, int& height);

}  // namespace wh
