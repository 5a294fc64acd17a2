#pragma once
// What each graphics quality level (0..5) costs: the 3D scene's resolution
// against the window, anti-aliasing, and the kind of shadows.
namespace wh {

struct QualitySettings {
  float render_scale = 1;      // scene pixels per window pixel
  int msaa_samples = 0;        // 0: none
  bool fxaa = false;           // edges smoothed after the scene is drawn
  int shadow_map_size = 0;     // 0: blob shadows instead of a shadow map
  int shadow_taps = 1;         // shadow map samples per pixel (1 or 4)
  float shadow_distance = 60;  // metres of shadow around the view
  int max_point_lights = 4;
  // Bits of the shadow map's depth: 16 halves the memory each lookup reads, which
  // a software rasteriser feels, and is still finer than the lookup's bias.
  int shadow_depth_bits = 24;
};

// Levels outside 0..5 are clamped. A software rasteriser shades every sample
// of a multisampled pixel, which costs it as much as drawing the frame again
// per sample; there the smoothing pass stands in for multisampling, and one
// shadow map tap for four.
QualitySettings quality_settings(int level, bool software_gl = false);

}  // namespace wh
