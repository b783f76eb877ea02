#pragma once
// Where the 3D view is drawn before the 2D layers: straight into the window, or into an off-screen image
// that is then scaled to the window — when the player's resolution setting asks for a render height other
// than the window's (render::ViewOptions::renderHeight), or when the colour-grading pass has work (the
// colour effect, or the colour drained by the player's death).
//
// Per frame: Begin() says which framebuffer the scene is drawn into and at what size; Present() (only when
// Begin() chose the off-screen image) draws that image over the whole window, graded when asked, with
// linear filtering. The image is reallocated only when its size changes. Needs a current GL 3.3 context
// from Init() to destruction.
#include <string>

#include "app/desktop/GlObjects.h"

namespace render {
struct ViewOptions;
}

namespace desktop {

class ViewTarget {
 public:
  bool Init(std::string& error);

  struct Target {
    GLuint framebuffer = 0;  // 0: the window's own
    int width = 0, height = 0;
    bool offscreen = false;
  };
  // The size the 3D view is rendered at for a window of `windowWidth` × `windowHeight`: the asked height
  // (the window's when 0) and the window's aspect.
  static void RenderSize(int windowWidth, int windowHeight, int renderHeight, int& width, int& height);
  // `depth`: the scene is drawn straight into the image (not through a pass of its own that writes only
  // colour here), so the image needs a depth buffer. A frame that draws into the window gives the image's
  // memory back.
  Target Begin(int windowWidth, int windowHeight, const render::ViewOptions& options, bool depth);
  void Present(int windowWidth, int windowHeight, const render::ViewOptions& options);

 private:
  bool Allocate(int width, int height, bool depth);
  void Release();

  GlProgram present_, copy_;  // graded, and a plain copy
  GLint gradingUniform_ = -1;
  GLint drainUniform_ = -1;
  GLint imageUniform_ = -1;
  GlVertexArray vao_;
  GlFramebuffer fbo_;
  GlTexture color_;
  GlRenderbuffer depth_;  // only while the scene is drawn straight into the image
  int width_ = 0, height_ = 0;
  bool hasDepth_ = false;
  bool failed_ = false;  // the driver refused the image: draw straight into the window from then on
};

}  // namespace desktop
