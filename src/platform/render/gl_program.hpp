#pragma once
// A linked GLSL program with its uniforms looked up once. Internal.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/math.hpp"

namespace wh {

// `source` with `defines` (lines of #define) put after its #version line.
std::string shader_variant(const char* source, const std::string& defines);

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's message if a stage does not build.
  bool build(const char* name, const char* vertex, const char* fragment, std::string* error);
  void release();
  void use() const;
  bool ok() const { return id_ != 0; }

  int location(const char* uniform);
  void set(const char* uniform, int v);
  void set(const char* uniform, float v);
  void set(const char* uniform, Vec2 v);
  void set(const char* uniform, Vec3 v);
  void set(const char* uniform, Vec4 v);
  void set(const char* uniform, const Mat4& m);
  void set_array(const char* uniform, const Vec4* v, int count);
  void set_array(const char* uniform, const Vec3* v, int count);

 private:
  uint32_t id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace wh
