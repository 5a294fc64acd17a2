#include "platform/render/shaders.hpp"

namespace wh::shaders {

// Instanced primitives: the model matrix and colour come per instance. The
// normal is divided by each axis' squared scale, which is the inverse
// transpose for rotation-times-scale matrices without the inverse.
const char* const MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 i_model;
layout(location = 6) in vec4 i_color;
uniform mat4 u_view_proj;
uniform mat4 u_shadow_vp;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_shadow;
void main() {
  vec4 world = i_model * vec4(a_position, 1.0);
  vec3 s = vec3(dot(i_model[0].xyz, i_model[0].xyz), dot(i_model[1].xyz, i_model[1].xyz),
                dot(i_model[2].xyz, i_model[2].xyz));
  v_normal = mat3(i_model) * (a_normal / max(s, vec3(1e-8)));
  v_world = world.xyz;
  v_color = i_color;
  v_shadow = (u_shadow_vp * world).xyz * 0.5 + 0.5;
  gl_Position = u_view_proj * world;
}
)";

// SHADOW_TAPS (0, 1 or 4, defined by the pass) picks the shadow lookup when the
// program is built: a software rasteriser runs every branch of a shader for every
// pixel, whichever the uniforms take, so a lookup left to a uniform costs all of them.
const char* const MESH_FS = R"(#version 330 core
#ifndef SHADOW_TAPS
#define SHADOW_TAPS 0
#endif
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_shadow;
uniform vec3 u_sun_dir;    // the way the light travels
uniform vec3 u_sun_color;  // colour times intensity
uniform vec3 u_ambient;
uniform int u_point_count;
uniform vec4 u_point_pos[8];    // xyz, range
uniform vec3 u_point_color[8];  // colour times intensity
uniform vec3 u_camera_pos;
uniform vec3 u_fog;  // start, end, on
uniform vec3 u_fog_color;
uniform float u_shadow_texel;
uniform sampler2DShadow u_shadow_map;
out vec4 o_color;

float sun_shadow(float ndl) {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  if (any(lessThan(v_shadow, vec3(0.0))) || any(greaterThan(v_shadow, vec3(1.0)))) return 1.0;
  float bias = u_shadow_texel * (1.0 + 2.0 * (1.0 - ndl));
  vec3 p = vec3(v_shadow.xy, v_shadow.z - bias);
#if SHADOW_TAPS == 1
  return texture(u_shadow_map, p);
#else
  float t = u_shadow_texel;
  return 0.25 * (texture(u_shadow_map, p + vec3(-t, -t, 0.0)) +
                 texture(u_shadow_map, p + vec3(t, -t, 0.0)) +
                 texture(u_shadow_map, p + vec3(-t, t, 0.0)) +
                 texture(u_shadow_map, p + vec3(t, t, 0.0)));
#endif
#endif
}

void main() {
  vec3 n = normalize(v_normal);
  float ndl = max(dot(n, -u_sun_dir), 0.0);
  vec3 light = u_ambient * (0.8 + 0.2 * n.y) + u_sun_color * ndl * sun_shadow(ndl);
  for (int i = 0; i < u_point_count; ++i) {
    vec3 d = u_point_pos[i].xyz - v_world;
    float dist2 = dot(d, d);
    float r = u_point_pos[i].w;
    float fall = clamp(1.0 - dist2 / (r * r), 0.0, 1.0);
    light += u_point_color[i] * (fall * fall) * max(dot(n, d * inversesqrt(dist2 + 1e-6)), 0.0);
  }
  vec3 c = v_color.rgb * light;
  if (u_fog.z > 0.5) {
    float f = clamp((length(v_world - u_camera_pos) - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
    c = mix(c, u_fog_color, f);
  }
  o_color = vec4(c, v_color.a);
}
)";

const char* const DEPTH_VS = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in mat4 i_model;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * (i_model * vec4(a_position, 1.0)); }
)";

const char* const DEPTH_FS = R"(#version 330 core
void main() {}
)";

// A soft dark ellipse lying on the ground: per instance the centre, the half
// sizes along x and z and the darkness. u_core picks the pass: the solid
// middle first, then the soft rims where no middle was drawn.
const char* const BLOB_VS = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_centre_dark;
layout(location = 2) in vec2 i_half;
uniform mat4 u_view_proj;
out vec2 v_local;
out float v_dark;
void main() {
  v_local = a_corner;
  v_dark = i_centre_dark.w;
  vec3 p = i_centre_dark.xyz + vec3(a_corner.x * i_half.x, 0.0, a_corner.y * i_half.y);
  gl_Position = u_view_proj * vec4(p, 1.0);
}
)";

const char* const BLOB_FS = R"(#version 330 core
in vec2 v_local;
in float v_dark;
uniform int u_core;
out vec4 o_color;
const float CORE = 0.55;
void main() {
  float r = length(v_local);
  if (r > 1.0) discard;
  float cover;
  if (u_core == 1) {
    if (r > CORE) discard;
    cover = 1.0;
  } else {
    cover = 1.0 - smoothstep(CORE, 1.0, r);
  }
  o_color = vec4(vec3(1.0 - v_dark * cover), 1.0);
}
)";

// Billboards facing the camera: per instance the centre and size, the colour.
const char* const PARTICLE_VS = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_pos_size;
layout(location = 2) in vec4 i_color;
uniform mat4 u_view_proj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_local;
out vec4 v_color;
void main() {
  v_local = a_corner;
  v_color = i_color;
  vec3 p = i_pos_size.xyz + (u_right * a_corner.x + u_up * a_corner.y) * (0.5 * i_pos_size.w);
  gl_Position = u_view_proj * vec4(p, 1.0);
}
)";

const char* const PARTICLE_FS = R"(#version 330 core
in vec2 v_local;
in vec4 v_color;
out vec4 o_color;
void main() {
  float r2 = dot(v_local, v_local);
  if (r2 >= 1.0) discard;
  float a = (1.0 - r2) * (1.0 - r2);  // soft all the way to the rim
  o_color = vec4(v_color.rgb, v_color.a * a);
}
)";

// Streaks move on the GPU: each slot's three vertices carry how its particle
// started. The streak runs from its tail, `u_streak` seconds of travel back
// (never before its birth), to its head: a thin wedge along the velocity,
// `u_width` pixels wide at the head, that fades towards the tail. Every streak is
// clipped to the view here, and dead or unseen ones shrink to a point in a
// corner: with no vertex outside the view, a software rasteriser keeps to its
// fast path instead of clipping each triangle.
const char* const STREAK_VS = R"(#version 330 core
layout(location = 0) in vec4 a_origin;    // xyz, birth on u_time's clock
layout(location = 1) in vec4 a_velocity;  // xyz, lifetime
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
uniform float u_time;
uniform vec3 u_gravity;
uniform float u_streak;
uniform vec2 u_pixel;   // of the target, in normalised device units
uniform float u_width;  // pixels
out vec4 v_color;
vec4 clip_at(float t) {
  return u_view_proj * vec4(a_origin.xyz + a_velocity.xyz * t + 0.5 * u_gravity * t * t, 1.0);
}
void main() {
  v_color = vec4(0.0);
  gl_Position = vec4(-0.999, -0.999, 0.999, 1.0);
  float age = u_time - a_origin.w;
  float life = a_velocity.w;
  if (!(age >= 0.0 && age < life)) return;
  vec4 a = clip_at(max(age - u_streak, 0.0));
  vec4 b = clip_at(age);
  // The part of a to b inside the view, a little within its planes.
  float s0 = 0.0, s1 = 1.0;
  const float K = 1.002;
  vec3 fa_lo = a.w + a.xyz * K, fa_hi = a.w - a.xyz * K;
  vec3 fb_lo = b.w + b.xyz * K, fb_hi = b.w - b.xyz * K;
  for (int i = 0; i < 3; ++i) {
    for (int side = 0; side < 2; ++side) {
      float fa = side == 0 ? fa_lo[i] : fa_hi[i];
      float fb = side == 0 ? fb_lo[i] : fb_hi[i];
      if (fa < 0.0 && fb < 0.0) return;
      if (fa < 0.0) s0 = max(s0, fa / (fa - fb));
      else if (fb < 0.0) s1 = min(s1, fa / (fa - fb));
    }
  }
  if (s0 >= s1) return;
  vec4 tail = mix(a, b, s0), head = mix(a, b, s1);
  float fade = clamp((1.0 - age / life) * 3.0, 0.0, 1.0);
  int corner = gl_VertexID % 3;
  vec2 along = (head.xy / head.w - tail.xy / tail.w) / u_pixel;
  if (corner == 0) {
    // The point lies as far behind the tail as the head is ahead: there the
    // wedge is still half its width, and it fades out to the point.
    vec2 point = clamp(tail.xy / tail.w - along * u_pixel, vec2(-0.999), vec2(0.999));
    gl_Position = vec4(point * tail.w, tail.zw);
    v_color = vec4(a_color.rgb, 0.0);
    return;
  }
  vec2 side = dot(along, along) > 1e-6 ? normalize(vec2(-along.y, along.x)) : vec2(1.0, 0.0);
  vec2 p = head.xy + side * u_pixel * (corner == 1 ? 0.5 : -0.5) * u_width * head.w;
  gl_Position = vec4(clamp(p, -head.w, head.w), head.zw);
  v_color = vec4(a_color.rgb, a_color.a * fade);
}
)";

const char* const STREAK_FS = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

const char* const SKID_VS = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in float a_intensity;
uniform mat4 u_view_proj;
out float v_intensity;
void main() {
  v_intensity = a_intensity;
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

const char* const SKID_FS = R"(#version 330 core
in float v_intensity;
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = vec4(u_color.rgb, u_color.a * v_intensity); }
)";

const char* const OVERLAY_VS = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_size;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_size * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const OVERLAY_FS = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// The 3D view onto the frame with its edges smoothed (a small FXAA): where the
// luma of the pixel and its four diagonal neighbours spans enough contrast, their
// differences give the edge's direction and the colour is averaged along it. The
// scene is as large as the frame, so the pixel and its neighbours are read as whole
// texels, unfiltered: a software rasteriser runs every lookup for every pixel, and a
// filtered one costs it about twice a plain one.
const char* const POST_VS = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const POST_FS = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec2 u_texel;  // one source pixel in uv
out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float luma_at(ivec2 p) { return luma(texelFetch(u_scene, p, 0).rgb); }
void main() {
  ivec2 top = textureSize(u_scene, 0) - 1;
  ivec2 c = clamp(ivec2(v_uv / u_texel), ivec2(0), top);
  vec3 m = texelFetch(u_scene, c, 0).rgb;
  float nw = luma_at(clamp(c + ivec2(-1, -1), ivec2(0), top));
  float ne = luma_at(clamp(c + ivec2(1, -1), ivec2(0), top));
  float sw = luma_at(clamp(c + ivec2(-1, 1), ivec2(0), top));
  float se = luma_at(clamp(c + ivec2(1, 1), ivec2(0), top));
  float lm = luma(m);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.05, hi * 0.125)) {
    o_color = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
  vec3 a = 0.5 * (texture(u_scene, v_uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                  texture(u_scene, v_uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(u_scene, v_uv - dir * 0.5).rgb +
                             texture(u_scene, v_uv + dir * 0.5).rgb);
  float lb = luma(b);
  o_color = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

}  // namespace wh::shaders
