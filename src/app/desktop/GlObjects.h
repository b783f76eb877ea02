#pragma once
// Owning handles of OpenGL objects: each deletes its object when destroyed, moves but never copies. They
// must be destroyed while the GL context that made them is current (the window outlives every drawer).
#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace desktop {

template <void (*Delete)(GLuint)>
class GlHandle {
 public:
  GlHandle() = default;
  explicit GlHandle(GLuint id) : id_(id) {}
  GlHandle(GlHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  ~GlHandle() { Reset(); }

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (id_) Delete(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

namespace gldelete {
inline void Buffer(GLuint id) {
  glDeleteBuffers(1, &id);
}
inline void VertexArray(GLuint id) {
  glDeleteVertexArrays(1, &id);
}
inline void Texture(GLuint id) {
  glDeleteTextures(1, &id);
}
inline void Framebuffer(GLuint id) {
  glDeleteFramebuffers(1, &id);
}
inline void Renderbuffer(GLuint id) {
  glDeleteRenderbuffers(1, &id);
}
inline void Program(GLuint id) {
  glDeleteProgram(id);
}
}  // namespace gldelete

using GlBuffer = GlHandle<gldelete::Buffer>;
using GlVertexArray = GlHandle<gldelete::VertexArray>;
using GlTexture = GlHandle<gldelete::Texture>;
using GlFramebuffer = GlHandle<gldelete::Framebuffer>;
using GlRenderbuffer = GlHandle<gldelete::Renderbuffer>;
using GlProgramId = GlHandle<gldelete::Program>;

GlBuffer MakeBuffer();
GlVertexArray MakeVertexArray();
GlTexture MakeTexture();
GlFramebuffer MakeFramebuffer();
GlRenderbuffer MakeRenderbuffer();
// An RGBA8 texture of that size to render into and then sample: linear filtering, clamped at its edges.
// Leaves no texture bound.
GlTexture MakeColorTarget(int width, int height);

// A linked shader program. Build() returns false and fills `error` with the compiler's or the linker's
// message (naming `name`) when the sources do not build. `defines` ("#define NAME VALUE" lines) go right
// after each source's version line: one source builds the variants a frame picks between, each without
// the code the others need (a software renderer runs both sides of a branch on a uniform, masked).
class GlProgram {
 public:
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
             const std::string& defines = {});
  GLuint id() const { return program_.id(); }
  void Use() const { glUseProgram(program_.id()); }
  // -1 for a uniform the program does not have (setting it is then harmless).
  GLint Uniform(const char* uniformName) const { return glGetUniformLocation(program_.id(), uniformName); }

 private:
  GlProgramId program_;
};

}  // namespace desktop
