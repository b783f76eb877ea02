#pragma once
// The audio clock: the time, in seconds, on which sounds are booked ("play at an audio-clock time").
//
// Two modes:
// - Free-running (the start mode, and all of headless): the game loop calls Advance() with the unscaled
//   frame time, so slow motion and pauses of the game's time scale do not slow the clock.
// - Samples (once a device mixes): the Mixer calls SetFromSamples() with the frames it has rendered after
//   every block; from then on Advance() is ignored, so a game loop may keep calling it in the window.
//
// Freeze(true) holds the reported time in either mode (tests stop the clock with it; a stopped clock is
// how game code notices that it must pace itself on game time). In sample mode the device keeps rendering
// while frozen, and on Freeze(false) the clock jumps to the rendered sample count.
//
// Thread safety: Now() may be called from any thread at any time. The mutators are serialized with each
// other, so a main-thread Advance() racing the device's first SetFromSamples() cannot clobber it.
#include <atomic>
#include <cstdint>
#include <mutex>

namespace audio {

class AudioClock {
 public:
  enum class Mode { kFreeRunning, kSamples };

  double Now() const { return seconds_.load(std::memory_order_acquire); }

  // Adds `dt` seconds in free-running mode. Ignored when frozen, in sample mode, or for a negative or
  // non-finite `dt` (the clock never runs backwards).
  void Advance(double dt);

  // Sets the clock to samples ÷ rate and switches to sample mode for good. Ignored while frozen (except
  // for the switch of mode) and for a non-positive rate.
  void SetFromSamples(std::uint64_t samples, int rate);

  void Freeze(bool frozen);
  bool Frozen() const { return frozen_.load(std::memory_order_acquire); }
  Mode GetMode() const { return mode_.load(std::memory_order_acquire); }

 private:
  std::mutex mutex_;
  std::atomic<double> seconds_{0.0};
  std::atomic<bool> frozen_{false};
  std::atomic<Mode> mode_{Mode::kFreeRunning};
};

}  // namespace audio
