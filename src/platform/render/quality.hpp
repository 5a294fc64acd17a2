#pragma once
// What each graphics quality level (0..5) costs: the 3D scene's resolution
// against the window, multisampling, and the kind of shadows.
namespace wh {

struct QualitySettings {
  float render_scale = 1;      // scene pixels per window pixel
  int msaa_samples = 0;        // 0: none
  int shadow_map_size = 0;     // 0: blob shadows instead of a shadow map
  int shadow_taps = 1;         // shadow map samples per pixel (1 or 4)
  float shadow_distance = 60;  // metres of shadow around the view
  int max_point_lights = 4;
};

// Levels outside 0..5 are clamped.
QualitySettings quality_settings(int level);

}  // namespace wh
