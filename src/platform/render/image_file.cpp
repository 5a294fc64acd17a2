/*
 * Moves RGBA images of four bytes per pixel between memory and PNG files by way of the stb
 * libraries. Each function reports failure by returning false.
 */
#include "platform/render/image_file.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace wh {

bool write_png(const std::filesystem::path& file, const FrameImage& image, std::string* error) {
  // The encoder reads width * height * 4 bytes, so the buffer must match exactly: a 2 by 3 image
  // needs 24.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    if (error) *error = "no image to write";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool read_png(const std::filesystem::path& file, FrameImage& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels, whatever the file holds; `channels` receives the
  // file's own count and is not used.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error)
      *error =
          file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return true;
}

bool read_png_size(const std::filesystem::path& file, int& width, int& height) {
  int channels = 0;
  return stbi_info(file.string().c_str(), &width, &height, &channels) != 0 && width > 0 &&
         height > 0;
}

}  // namespace wh
