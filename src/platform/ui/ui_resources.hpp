#pragma once
// What the UI draws with: the two faces of the text font and the pictures of
// content/pictures, loaded on first use and uploaded to the renderer.
// Uploads are made again when the renderer opens a new display.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/draw2d.hpp"
#include "platform/ui/font.hpp"

namespace wh {

class Renderer;
class RenderTexture;

class UiResources {
 public:
  static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* DEFAULT_BOLD_FONT =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  UiResources(Renderer& renderer, std::filesystem::path pictures_dir)
      : renderer_(renderer), pictures_dir_(std::move(pictures_dir)) {}

  void set_font_files(std::filesystem::path regular, std::filesystem::path bold);
  const Font& font(bool bold);
  TextureId font_texture(bool bold);
  // A picture by name ("joystick" is content/pictures/joystick.png); 0 (plain
  // colour) for one that cannot be read, logged once.
  TextureId picture(const std::string& name);
  // A picture's size in pixels from its file (with or without a display); 0 x 0 when unreadable.
  Vec2 picture_size(const std::string& name);
  TextureId render_texture(const RenderTexture& texture) const;
  // Forgets the uploads when the display they belonged to is gone.
  void sync();

 private:
  struct Face {
    explicit Face(std::filesystem::path f) : file(std::move(f)) {}
    std::filesystem::path file;
    std::shared_ptr<const Font> font;
    TextureId texture = 0;
  };
  Face& face(bool bold) { return bold ? bold_ : regular_; }
  void load(Face& f);

  Renderer& renderer_;
  std::filesystem::path pictures_dir_;
  Face regular_{std::filesystem::path(DEFAULT_FONT)};
  Face bold_{std::filesystem::path(DEFAULT_BOLD_FONT)};
  std::unordered_map<std::string, TextureId> pictures_;
  std::unordered_map<std::string, Vec2> picture_sizes_;
  uint32_t generation_ = 0;
};

// True for a picture name that stays inside the pictures folder.
bool valid_picture_name(const std::string& name);

}  // namespace wh
