/*
 * Declares the GLSL source strings in vertex and fragment pairs, each pair meant to be built into
 * one program, as the skid pass does with SKID_VS and SKID_FS, together with a compile-time limit
 * on point lights.
 */
#pragma once
// GLSL sources of the renderer's programs. Internal.
namespace wh::shaders {

extern const char* const MESH_VS;
extern const char* const MESH_FS;
extern const char* const DEPTH_VS;
extern const char* const DEPTH_FS;
extern const char* const BLOB_VS;
extern const char* const BLOB_FS;
extern const char* const PARTICLE_VS;
extern const char* const PARTICLE_FS;
extern const char* const STREAK_VS;
extern const char* const STREAK_FS;
extern const char* const SKID_VS;
extern const char* const SKID_FS;
extern const char* const OVERLAY_VS;
extern const char* const OVERLAY_FS;
extern const char* const POST_VS;
extern const char* const POST_FS;

inline constexpr int MAX_POINT_LIGHTS = 8;

}  // namespace wh::shaders
