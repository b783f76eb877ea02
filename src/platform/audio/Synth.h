#pragma once
// A small additive sound synthesizer: layers of filtered noise, tones and crackle are summed into one
// mono buffer, then shaped (saturation, echoes, reverb) and finished into a Clip. The ClipLibrary builds
// every sound of the game with it.
//
// Contract:
// - Deterministic: the same layers in the same order with the same seed give bit-identical samples.
// - Every layer ends at zero (a short linear release closes its envelope), so layers may be cut to any
//   length without a click.
// - In loop mode the buffer is circular: a layer running past the end continues at the start, and the
//   reverb is primed with the end of the buffer so its tail wraps too; the finished clip loops without a
//   seam.
// - Times are in seconds from the start of the buffer, frequencies in Hz, amplitudes linear.
#include "platform/audio/Clip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

class Synth {
 public:
  enum class Wave { kSine, kTriangle, kSaw, kSquare };
  enum class Filter { kNone, kLowPass, kHighPass, kBandPass };

  // Attack (linear rise), hold, then exponential decay with time constant `decay` (≤ 0 holds the level),
  // and a linear release over the last `release` seconds of the layer.
  struct Envelope {
    double attack = 0.0005;
    double hold = 0.0;
    double decay = 0.05;
    double release = 0.005;
  };

  // The cutoff glides exponentially from `cutoffFrom` to `cutoffTo` over the layer's length.
  struct FilterShape {
    Filter type = Filter::kNone;
    double cutoffFrom = 1000.0;
    double cutoffTo = 1000.0;
    double q = 0.707;
  };

  struct Noise {
    double start = 0.0;
    double length = 0.0;  // 0: long enough for the decay to fall 60 dB
    float amp = 1.0f;
    Envelope env;
    FilterShape filter;
  };

  struct Tone {
    double start = 0.0;
    double length = 0.0;  // 0: long enough for the decay to fall 60 dB
    float amp = 1.0f;
    Envelope env;
    Wave wave = Wave::kSine;
    double freqFrom = 440.0;
    double freqTo = 0.0;       // ≤ 0: no glide; else an exponential glide over `glide` seconds
    double glide = 0.0;        // ≤ 0: over the whole layer
    double detuneCents = 0.0;  // > 0 adds a second oscillator this far sharp (a chorus for pads)
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
    FilterShape filter;
  };

  // Sparse random clicks (debris, gravel): on average `density` clicks a second, fading linearly to
  // `densityTo` over the layer, each a decaying noise tick shaped by the filter.
  struct Crackle {
    double start = 0.0;
    double length = 0.5;
    float amp = 0.3f;
    double density = 100.0;
    double densityTo = 100.0;
    double tickDecay = 0.002;
    FilterShape filter{Filter::kBandPass, 3000.0, 3000.0, 1.0};
  };

  Synth(double seconds, std::uint32_t seed, bool loop = false);

  void Add(const Noise& layer);
  void Add(const Tone& layer);
  void Add(const Crackle& layer);
  // Sums another buffer in from this one's start (a stem of the same length, typically).
  void Add(const Synth& stem);

  // Normalizes to a peak of 1 and saturates with tanh(drive × x): louder body, the same peak.
  void Drive(float drive);
  // Adds `count` delayed copies, each `delay` later, `gain` quieter and darker (a one-pole low pass).
  void Echo(double delay, float gain, double lowpassHz, int count = 1);
  // A mono Schroeder reverb (four damped combs, two all-passes) mixed in at `wet`; `decay` is its
  // 60 dB time.
  void Reverb(float wet, double decay, double dampHz);

  // The finished clip, normalized to `peak` (a silent buffer stays silent). A one-shot buffer loses any
  // DC offset and gets a 2 ms fade at its end.
  Clip Finish(std::string name, float peak);

  int SampleRate() const { return kRate; }

 private:
  static constexpr int kRate = Clip::kDefaultSampleRate;

  float NextNoise();
  double Random01();
  std::size_t Frames(double seconds) const;
  static double AutoLength(const Envelope& env);

  std::vector<float> buffer_;
  std::uint64_t state_;
  bool loop_;
};

}  // namespace audio
