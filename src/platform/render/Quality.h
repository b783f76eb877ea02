#pragma once
// The engine's rendering quality level: 0 low, 3 medium, 5 high (the levels the settings screen offers;
// 1, 2 and 4 are valid in between). The game reads the level for its own effect budget; the front end
// derives what it can afford from it.
#include <algorithm>

namespace render {

struct Quality {
  static constexpr int kLow = 0;
  static constexpr int kMedium = 3;
  static constexpr int kHigh = 5;

  int level = kHigh;

  // Clamped to 0..5. Takes effect at once (no expensive changes: nothing is reloaded or rebuilt).
  void SetLevel(int value) { level = std::clamp(value, kLow, kHigh); }
  // What the front end does at this level. On a software renderer nearly all of a frame is the shading
  // of pixels, so the low level gives up what costs per pixel: the sun's shadow map and per-pixel
  // lighting (surfaces are lit at their vertices instead).
  //
  // The side of the sun's shadow map in texels; 0: no shadows. The high level's map has half the texels of
  // a 2048 one: its filtered edges look the same at a phone's resolutions, and it takes 4 MB less memory
  // and half the shadow pass's fill.
  int ShadowMapSize() const { return level >= kHigh ? 1448 : level >= kMedium ? 1024 : 0; }
  bool Shadows() const { return ShadowMapSize() > 0; }
  // Filtered shadow-map lookups per pixel (each one a 2 x 2 percentage-closer filter): 2 soften the edges
  // (a pixel takes one diagonal of a four-lookup kernel, its neighbours the other: the same soft edge at
  // half the cost), 1 is half of that.
  int ShadowTaps() const { return level >= kHigh ? 2 : 1; }
  bool PerPixelLighting() const { return level >= kMedium; }
  // The frame rate the window holds by lowering the 3D view's render height, down to MinRenderScale()
  // of the asked height: the low level keeps 60 frames a second at up to half the height; the others
  // give up less sharpness and keep 30.
  int HeldFrameRate() const { return level < kMedium ? 60 : 30; }
  float MinRenderScale() const { return level < kMedium ? 0.5f : 0.7f; }
  int MaxLights() const { return level >= kHigh ? 8 : level >= kMedium ? 4 : 2; }
  // An edge-smoothing pass over the finished scene (while it is drawn at the window's size: scaled up,
  // the scaling's filter softens the edges instead).
  bool AntiAliasing() const { return level >= kHigh; }
  // Surfaces painted over material colours; at the high level a second, coarse lookup of each surface
  // breaks up its repeat. Clouds in the sky. (Surfaces at the low level cost a third more of a two-core
  // frame's CPU in a software renderer and about 12 MB of resident memory: beyond the low level's budget.)
  bool Surfaces() const { return level >= kMedium; }
  bool SurfaceDetail() const { return level >= kHigh; }
  bool Clouds() const { return level >= kMedium; }
};

}  // namespace render
