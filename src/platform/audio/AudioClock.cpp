/*
 * Moves the clock by frame time or to a rendered sample count, testing mode and freeze under the
 * same lock as the store.
 */
#include "platform/audio/AudioClock.h"

#include <cmath>

namespace audio {

void AudioClock::Advance(double dt) {
  if (!(dt > 0.0) || !std::isfinite(dt)) return;
  std::lock_guard lock(mutex_);
  if (frozen_.load() || mode_.load() != Mode::kFreeRunning) return;
  seconds_.store(seconds_.load() + dt, std::memory_order_release);
}

void AudioClock::SetFromSamples(std::uint64_t samples, int rate) {
  if (rate <= 0) return;
  std::lock_guard lock(mutex_);
  mode_.store(Mode::kSamples, std::memory_order_release);
  if (frozen_.load()) return;
  // The cast comes before the division: 24000 samples at rate 48000 give 0.5, not 0.
  seconds_.store(static_cast<double>(samples) / rate, std::memory_order_release);
}

void AudioClock::Freeze(bool frozen) {
  std::lock_guard lock(mutex_);
  frozen_.store(frozen, std::memory_order_release);
}

}  // namespace audio
