#pragma once
// Holds a frame rate by rendering the 3D view at a lower height while frames are slow, and back up toward
// the asked height while they are quick. On a software renderer nearly all
// of a frame is the shading of the 3D view's pixels, which the square of the scale sets.
//
// Contract:
// - Height() is called once a frame with the height the settings ask for, the last frame's duration, the
//   frame time to hold and the lowest scale allowed; it returns the height to render this frame at,
//   between minScale × and 1 × the asked height (even, so that the image scales to the window without a
//   half-pixel shift).
// - The scale changes only every kWindow frames, by at most kMaxStep either way, from the mean frame time
//   of that window: it lowers when the mean is above the target, rises when it is well below (the gap
//   keeps it from hunting). Frames longer than kIgnoreSeconds (a load, a stall) are not counted.
// - Reset() returns to the full height at once (a screenshot run, which must not depend on the load).
namespace desktop {

class RenderScale {
 public:
  static constexpr int kWindow = 15;
  static constexpr float kMaxStep = 0.15f;
  static constexpr double kIgnoreSeconds = 0.25;

  int Height(int askedHeight, double lastFrameSeconds, double targetSeconds, float minScale);
  void Reset();
  float scale() const { return scale_; }

 private:
  float scale_ = 1.0f;
  double sum_ = 0;
  int count_ = 0;
};

}  // namespace desktop
