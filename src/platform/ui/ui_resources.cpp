/*
 * Loads fonts and pictures on demand and caches them at two levels: baked fonts are shared by the
 * whole process, while texture ids last for one context generation of the renderer. font_texture()
 * and picture() call sync() first, so ids of a past generation are dropped and uploaded anew.
 * font() and picture_size() touch no texture and skip that step.
 */
#include "platform/ui/ui_resources.hpp"

#include <cctype>
#include <map>

#include "platform/core/log.hpp"
#include "platform/render/image_file.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

// A leading slash is refused because joining an absolute path would replace the folder in front of
// it. Dots fail the character test as well, so names carry no extension: "icons/star" passes,
// "star.png" does not.
bool valid_picture_name(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/'))
      return false;
  return true;
}

void UiResources::set_font_files(std::filesystem::path regular, std::filesystem::path bold) {
  // A fresh Face has neither font nor texture id, so the next use loads the new file.
  regular_ = Face{std::move(regular)};
  bold_ = Face{std::move(bold)};
}

void UiResources::load(Face& f) {
  if (f.font) return;
  // Baking takes a while and a baked font never changes: every world of the
  // process shares it.
  static std::map<std::filesystem::path, std::shared_ptr<const Font>> baked;
  auto& shared = baked[f.file];
  if (!shared) {
    auto font = std::make_shared<Font>();
    std::string error;
    if (!font->load(f.file, &error)) {
      Log::error("ui: font {} unusable ({}); text is drawn in the built-in block face",
                 f.file.string(), error);
      font->make_fallback();
    }
    // The fallback is stored under the same path, so an unusable file is tried and logged once per
    // process.
    shared = std::move(font);
  }
  f.font = shared;
}

const Font& UiResources::font(bool bold) {
  Face& f = face(bold);
  load(f);
  return *f.font;
}

TextureId UiResources::font_texture(bool bold) {
  sync();
  Face& f = face(bold);
  load(f);
  if (!f.texture)
    f.texture = renderer_.create_texture(f.font->atlas_width(), f.font->atlas_height(),
                                         TextureFormat::Alpha8, f.font->atlas().data(), true);
  return f.texture;
}

TextureId UiResources::picture(const std::string& name) {
  sync();
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  TextureId id = 0;
  FrameImage image;
  std::string error;
  if (!valid_picture_name(name))
    Log::error("ui: picture name '{}' is not allowed", name);
  else if (!read_png(pictures_dir_ / (name + ".png"), image, &error))
    Log::error("ui: picture '{}' unreadable: {}", name, error);
  else
    id = renderer_.create_texture(image.width, image.height, TextureFormat::Rgba8,
                                  image.rgba.data(), true);
  // A failure is stored too, as 0, which keeps the file from being read again on each draw until
  // sync() clears the map.
  pictures_[name] = id;
  return id;
}

Vec2 UiResources::picture_size(const std::string& name) {
  auto it = picture_sizes_.find(name);
  if (it != picture_sizes_.end()) return it->second;
  int w = 0, h = 0;
  Vec2 size{0, 0};
  if (valid_picture_name(name) && read_png_size(pictures_dir_ / (name + ".png"), w, h))
    size = {float(w), float(h)};
  picture_sizes_[name] = size;
  return size;
}

TextureId UiResources::render_texture(const RenderTexture& texture) const {
  return renderer_.texture_of(texture);
}

void UiResources::sync() {
  if (generation_ == renderer_.context_generation()) return;
  generation_ = renderer_.context_generation();
  regular_.texture = bold_.texture = 0;
  // picture_sizes_ stays, since the sizes come from the files and not from the display.
  pictures_.clear();
}

}  // namespace wh
