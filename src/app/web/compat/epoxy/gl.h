#pragma once
// The desktop loads OpenGL through libepoxy; the browser has WebGL2, which is OpenGL ES 3.0. This stands
// in for <epoxy/gl.h> in the browser build only, and adds the few desktop calls the renderer uses that ES
// spells differently.
#include <GLES3/gl3.h>
// The extensions' names (anisotropic filtering), which need the core header first.
#include <GLES2/gl2ext.h>

#include <cstring>

inline void glDrawBuffer(GLenum buffer) {
  glDrawBuffers(1, &buffer);
}

// WebGL's extensions, named as desktop GL names them ("GL_EXT_texture_filter_anisotropic").
inline bool epoxy_has_gl_extension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}
