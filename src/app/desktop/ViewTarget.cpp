/*
 * Decides each frame whether the scene goes through an off-screen image and, when it does,
 * stretches that image over the window with a single triangle. Init comes first, since Present
 * needs its programs and vertex array. Begin works out the size and has Allocate keep or rebuild
 * the image, or drops it through Release. Present then reads the same color_, so it must follow a
 * Begin that returned offscreen. A refused framebuffer sets failed_, which nothing here clears, so
 * later frames go straight into the window.
 */
#include "app/desktop/ViewTarget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/ViewOptions.h"

namespace desktop {

namespace {

// Makes one triangle that covers the window without a vertex buffer. gl_VertexID 0, 1 and 2 give p
// = (0,0), (2,0) and (0,2), hence positions (-1,-1), (3,-1) and (-1,3); the part inside the view
// has vUv from 0 to 1.
constexpr const char* kPresentVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The grading: a little warmer, more saturated and with more contrast around mid grey, the look the
// settings screen's colour effect promises; then the drain toward a darker grey (the player's death).
// With neither the image passes through unchanged: the variant built with GRADED 0 is a plain copy, which
// a software renderer shades at a fraction of the graded one's cost (it runs both sides of a branch).
constexpr const char* kPresentFragment = R"(#version 330 core
#ifndef GRADED
#define GRADED 1
#endif
in vec2 vUv;
uniform sampler2D uImage;
uniform int uGrading;
uniform float uDrain;
out vec4 fragColor;
void main() {
  vec3 c = texture(uImage, vUv).rgb;
#if GRADED
  if (uGrading != 0) {
    c *= vec3(1.06, 1.0, 0.92);
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, 1.3);
    c = (c - 0.5) * 1.15 + 0.5;
    c = clamp(c, 0.0, 1.0);
  }
  if (uDrain > 0.0) {
    float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(c, vec3(grey), uDrain) * (1.0 - 0.3 * uDrain);
  }
#endif
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace

bool ViewTarget::Init(std::string& error) {
  if (!present_.Build("present", kPresentVertex, kPresentFragment, error, "#define GRADED 1\n")) return false;
  if (!copy_.Build("present", kPresentVertex, kPresentFragment, error, "#define GRADED 0\n")) return false;
  gradingUniform_ = glGetUniformLocation(present_.id(), "uGrading");
  drainUniform_ = glGetUniformLocation(present_.id(), "uDrain");
  imageUniform_ = glGetUniformLocation(present_.id(), "uImage");
  // It holds no attributes, but a core profile refuses to draw with no vertex array bound.
  vao_ = MakeVertexArray();
  return true;
}

void ViewTarget::RenderSize(int windowWidth, int windowHeight, int renderHeight, int& width, int& height) {
  height = renderHeight > 0 ? renderHeight : windowHeight;
  // Computed in double so the aspect is not lost to integer division: a 1920x1080 window at
  // renderHeight 720 gives 720 * 1920 / 1080 = 1280. A window of zero height skips the division.
  width = windowHeight > 0
              ? static_cast<int>(std::lround(static_cast<double>(height) * windowWidth / windowHeight))
              : windowWidth;
  width = std::max(width, 1);
  height = std::max(height, 1);
}

ViewTarget::Target ViewTarget::Begin(int windowWidth, int windowHeight, const render::ViewOptions& options,
                                     bool depth) {
  Target t;
  RenderSize(windowWidth, windowHeight, options.renderHeight, t.width, t.height);
  const bool scaled = t.height != windowHeight || t.width != windowWidth;
  // The tests run left to right, so Allocate is called only when an image is wanted and none has
  // been refused before.
  if ((!scaled && !options.Graded()) || failed_ || !Allocate(t.width, t.height, depth)) {
    Release();
    return {.framebuffer = 0, .width = windowWidth, .height = windowHeight, .offscreen = false};
  }
  t.framebuffer = fbo_.id();
  t.offscreen = true;
  return t;
}

bool ViewTarget::Allocate(int width, int height, bool depth) {
  // A change of depth alone rebuilds the image too, because the depth buffer is attached only when
  // the framebuffer is made.
  if (fbo_ && width == width_ && height == height_ && depth == hasDepth_) return true;
  // The old image goes before the new one is made: the two never take memory together.
  Release();
  color_ = MakeColorTarget(width, height);
  if (depth) {
    depth_ = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  fbo_ = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    engine::Log::Error("window: the 3D view's off-screen image of " + std::to_string(width) + "x" +
                       std::to_string(height) + " is incomplete (status " + std::to_string(status) +
                       "); the view renders at the window's size from now on");
    failed_ = true;
    fbo_.Reset();
    return false;
  }
  width_ = width;
  height_ = height;
  hasDepth_ = depth;
  return true;
}

void ViewTarget::Release() {
  // Both are tested because a failed Allocate resets fbo_ but leaves color_ holding its image,
  // which Begin's call to Release must still free.
  if (!fbo_ && !color_) return;
  fbo_.Reset();
  color_.Reset();
  depth_.Reset();
  width_ = height_ = 0;
  hasDepth_ = false;
}

void ViewTarget::Present(int windowWidth, int windowHeight, const render::ViewOptions& options) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  // Depth, blend or culling state left by the scene could hide the triangle or mix it with the old
  // picture. None of it is restored, so later drawing must set what it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_.id());
  if (options.Graded()) {
    present_.Use();
    glUniform1i(imageUniform_, 0);
    glUniform1i(gradingUniform_, options.colorGrading ? 1 : 0);
    glUniform1f(drainUniform_, std::clamp(options.drain, 0.0f, 1.0f));
  } else {
    copy_.Use();  // its one sampler reads unit 0
  }
  glBindVertexArray(vao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace desktop
