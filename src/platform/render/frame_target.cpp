/*
 * Manages one framebuffer with its colour and optional depth-stencil storage. ensure() keeps the
 * current buffers if the request matches them and otherwise rebuilds everything, after which
 * bind() makes the target current with a viewport covering it. Since ensure() changes the
 * framebuffer binding only when it rebuilds, callers need bind() before drawing. The GL context
 * must be current for all of this, destruction included.
 */
#include "platform/render/frame_target.hpp"

#include "platform/core/log.hpp"
#include "platform/render/gl.hpp"

namespace wh {

FrameTarget::~FrameTarget() {
  release();
}

void FrameTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (colour_rb_) glDeleteRenderbuffers(1, &colour_rb_);
  if (depth_rb_) glDeleteRenderbuffers(1, &depth_rb_);
  // Zeroed names make a second release harmless and force the next ensure() to rebuild, whatever
  // depth_ still holds.
  fbo_ = texture_ = colour_rb_ = depth_rb_ = 0;
  width_ = height_ = samples_ = 0;
}

bool FrameTarget::ensure(int width, int height, int samples, bool depth) {
  if (fbo_ && width == width_ && height == height_ && samples == samples_ && depth == depth_)
    return true;
  release();
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Multisampled colour goes to a renderbuffer, which shaders cannot sample: texture_ stays 0 and
  // the image must be blitted to another target to be read.
  if (samples > 0) {
    glGenRenderbuffers(1, &colour_rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_rb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_rb_);
  } else {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  }
  if (depth) {
    glGenRenderbuffers(1, &depth_rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
    // Depth must have the same sample count as colour, or the framebuffer is incomplete.
    if (samples > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width,
                                       height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depth_rb_);
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::error("render: framebuffer {}x{} ({} samples) incomplete: 0x{:x}", width, height, samples,
               unsigned(status));
    release();
    return false;
  }
  // Recorded only after success, so a refused combination is tried again on the next call.
  width_ = width;
  height_ = height;
  samples_ = samples;
  depth_ = depth;
  return true;
}

void FrameTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

}  // namespace wh
