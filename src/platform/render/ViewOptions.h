#pragma once
// How the front end presents the 3D view, as the player's settings ask (the settings screen writes these;
// the front end reads them every frame).
//
// - renderHeight: the height in pixels at which the 3D view is rendered before it is scaled to the
//   window (its width follows the window's aspect). 0 renders at the window's own height; a height above
//   the window's is rendered and scaled down.
// - colorGrading: the 3D view passes through a colour-grading step (warmer, more contrast and saturation)
//   before the 2D layers are drawn over it.
// - drain: how far the 3D view's colour has drained toward grey (0 full colour, 1 grey), in the same
//   pass, whether or not the colour effect is on; the player's death sets it (game::DeathView) and gives
//   it back when the scene ends.
// All survive scene loads (they live in the RenderModule) and change nothing headless.
namespace render {

struct ViewOptions {
  static constexpr int kMaxRenderHeight = 4320;

  int renderHeight = 0;
  bool colorGrading = false;
  float drain = 0;

  // The grading pass has something to do.
  bool Graded() const { return colorGrading || drain > 0; }

  // Negative heights read as 0 (the window's); heights are kept below kMaxRenderHeight.
  void SetRenderHeight(int height) {
    renderHeight = height < 0 ? 0 : height > kMaxRenderHeight ? kMaxRenderHeight : height;
  }
};

}  // namespace render
