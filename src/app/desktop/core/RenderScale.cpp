#include "app/desktop/core/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace desktop {

int RenderScale::Height(int askedHeight, double lastFrameSeconds, double targetSeconds, float minScale) {
  if (lastFrameSeconds > 0 && lastFrameSeconds < kIgnoreSeconds) {
    sum_ += lastFrameSeconds;
    ++count_;
  }
  if (count_ >= kWindow) {
    const double mean = sum_ / count_;
    sum_ = 0;
    count_ = 0;
    // The 3D view's cost follows its pixel count, the square of the scale: the square root of the time
    // ratio is the scale that would meet the target.
    const auto wanted = static_cast<float>(std::sqrt(targetSeconds / mean));
    if (mean > targetSeconds || mean < targetSeconds * 0.8)
      scale_ = std::clamp(scale_ * std::clamp(wanted, 1 - kMaxStep, 1 + kMaxStep), minScale, 1.0f);
  }
  const int height = static_cast<int>(std::lround(static_cast<float>(askedHeight) * scale_ / 2)) * 2;
  return std::clamp(height, 2, std::max(askedHeight / 2 * 2, 2));
}

void RenderScale::Reset() {
  scale_ = 1.0f;
  sum_ = 0;
  count_ = 0;
}

}  // namespace desktop
