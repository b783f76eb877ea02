#pragma once
// The desktop loads OpenGL through libepoxy; the browser has WebGL2, which is OpenGL ES 3.0. This stands
// in for <epoxy/gl.h> in the browser build only, and adds the one desktop call the renderer uses that ES
// spells differently.
#include <GLES3/gl3.h>

inline void glDrawBuffer(GLenum buffer) {
  glDrawBuffers(1, &buffer);
}
