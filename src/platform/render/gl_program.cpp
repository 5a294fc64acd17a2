/*
 * Compiles and links shader pairs and sets their uniforms by name. build() replaces any earlier
 * program, and use() must come before the setters, because glUniform calls act on the program in
 * use. Uniform locations are looked up once and cached until release().
 */
#include "platform/render/gl_program.hpp"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl.hpp"

namespace wh {
namespace {

std::string info_log(GLuint object, bool program) {
  GLint len = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  // The reported length includes the terminating zero; at least one byte is kept for an empty log.
  std::string log(size_t(len > 1 ? len : 1), '\0');
  if (program)
    glGetProgramInfoLog(object, len, nullptr, log.data());
  else
    glGetShaderInfoLog(object, len, nullptr, log.data());
  return log;
}

GLuint compile(GLenum stage, const char* source, std::string& error) {
  const GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = info_log(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Inserts the defines after the first line, since GLSL wants #version ahead of them. With
// "#version 330" on line one they start on line two, so `defines` must end in its own newline.
std::string shader_variant(const char* source, const std::string& defines) {
  std::string s = source;
  const size_t line_end = s.find('\n');
  s.insert(line_end == std::string::npos ? s.size() : line_end + 1, defines);
  return s;
}

GlProgram::~GlProgram() {
  release();
}

void GlProgram::release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  // Locations belong to one linked program and would be wrong for the next.
  locations_.clear();
}

bool GlProgram::build(const char* name, const char* vertex, const char* fragment,
                      std::string* error) {
  release();
  std::string why;
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, why);
  // The fragment stage is skipped when the vertex stage fails, so `why` keeps the first error.
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, why) : 0;
  if (vs && fs) {
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
      why = info_log(id_, true);
      glDeleteProgram(id_);
      id_ = 0;
    }
  }
  // The linked program no longer needs its shader objects; while attached they are only marked,
  // and go when the program is deleted.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!id_ && error) *error = std::string("shader '") + name + "': " + why;
  return id_ != 0;
}

void GlProgram::use() const {
  glUseProgram(id_);
}

int GlProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const int loc = glGetUniformLocation(id_, uniform);
  // A uniform the program lacks is cached as -1, which glUniform calls silently ignore, so setting
  // one that was optimised away does no harm.
  locations_.emplace(uniform, loc);
  return loc;
}

void GlProgram::set(const char* u, int v) {
  glUniform1i(location(u), v);
}
void GlProgram::set(const char* u, float v) {
  glUniform1f(location(u), v);
}
void GlProgram::set(const char* u, Vec2 v) {
  glUniform2f(location(u), v.x, v.y);
}
void GlProgram::set(const char* u, Vec3 v) {
  glUniform3f(location(u), v.x, v.y, v.z);
}
void GlProgram::set(const char* u, Vec4 v) {
  glUniform4f(location(u), v.x, v.y, v.z, v.w);
}
void GlProgram::set(const char* u, const Mat4& m) {
  glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set_array(const char* u, const Vec4* v, int count) {
  // The count check also keeps v[0] from being touched for an empty array; the elements are read
  // as tightly packed floats.
  if (count > 0) glUniform4fv(location(u), count, glm::value_ptr(v[0]));
}
void GlProgram::set_array(const char* u, const Vec3* v, int count) {
  if (count > 0) glUniform3fv(location(u), count, glm::value_ptr(v[0]));
}

}  // namespace wh
