#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audio {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCoefficientInterval = 32;  // samples between recomputed filter coefficients

// Zavalishin's topology-preserving state-variable filter: stable under fast cutoff sweeps, which the
// blasts and the wah of the jingles rely on.
class Svf {
 public:
  Svf(const Synth::FilterShape& shape, double length, int rate)
      : shape_(shape),
        lengthFrames_(std::max(length * rate, 1.0)),
        rate_(rate),
        k_(1.0 / std::max(shape.q, 0.05)),
        sweeping_(shape.cutoffFrom != shape.cutoffTo) {
    Retune(0);
  }

  float Process(float x, std::size_t frame) {
    if (shape_.type == Synth::Filter::kNone) return x;
    if (sweeping_ && frame % kCoefficientInterval == 0) Retune(frame);
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (shape_.type) {
      case Synth::Filter::kLowPass:
        return static_cast<float>(v2);
      case Synth::Filter::kHighPass:
        return static_cast<float>(x - k_ * v1 - v2);
      case Synth::Filter::kBandPass:
        return static_cast<float>(k_ * v1);  // unit gain at the centre
      case Synth::Filter::kNone:
        break;
    }
    return x;
  }

 private:
  void Retune(std::size_t frame) {
    if (frame == 0) {
      cutoff_ = std::max(shape_.cutoffFrom, 10.0);
      const double to = std::max(shape_.cutoffTo, 10.0);
      step_ = std::pow(to / cutoff_, kCoefficientInterval / lengthFrames_);
      limit_ = to;
    } else if (static_cast<double>(frame) < lengthFrames_) {
      cutoff_ *= step_;  // an exponential glide, one ratio per retune
    } else {
      cutoff_ = limit_;
    }
    const double g = std::tan(kPi * std::min(cutoff_, 0.45 * rate_) / rate_);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  Synth::FilterShape shape_;
  double lengthFrames_;
  int rate_;
  double k_;
  bool sweeping_;
  double cutoff_ = 0, step_ = 1, limit_ = 0;
  double a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

// sin(2π × phase) for a phase in [0, 1): odd Taylor series to x^11 on [−π/2, π/2] after folding, within
// 1e-7 of std::sin and several times faster (start-up synthesis evaluates millions of them).
[[gnu::always_inline]] inline double FastSin(double phase) {
  double x = phase < 0.5 ? phase : phase - 1.0;  // [−0.5, 0.5) cycles
  if (x > 0.25) {
    x = 0.5 - x;
  } else if (x < -0.25) {
    x = -0.5 - x;
  }
  x *= 2.0 * kPi;
  const double x2 = x * x;
  return x * (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 +
                                                             x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800))))));
}

// Adds a layer's frames one after the other from a start index: wraps round in loop mode, drops what
// falls outside the buffer otherwise.
class Cursor {
 public:
  Cursor(std::vector<float>& buffer, std::int64_t first, bool loop)
      : data_(buffer.data()), size_(static_cast<std::int64_t>(buffer.size())), at_(first), loop_(loop) {
    if (loop_) {
      at_ %= size_;
      if (at_ < 0) at_ += size_;
    }
  }

  void Add(float value) {
    if (at_ >= 0 && at_ < size_) data_[at_] += value;
    if (++at_ == size_ && loop_) at_ = 0;
  }
  // Whether every further frame would be dropped.
  bool Done() const { return !loop_ && at_ >= size_; }

 private:
  float* data_;
  std::int64_t size_;
  std::int64_t at_;
  bool loop_;
};

// PolyBLEP correction that takes the aliasing edge off a saw or square step.
double Blep(double phase, double dt) {
  if (phase < dt) {
    const double t = phase / dt;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - dt) {
    const double t = (phase - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Inlined into the tone loop for each wave (a call per sample costs more than a saw).
[[gnu::always_inline]] inline double Oscillator(Synth::Wave wave, double phase, double dt) {
  switch (wave) {
    case Synth::Wave::kSine:
      return FastSin(phase);
    case Synth::Wave::kTriangle:
      return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Synth::Wave::kSaw:
      return 2.0 * phase - 1.0 - Blep(phase, dt);
    case Synth::Wave::kSquare: {
      const double half = phase + 0.5 >= 1.0 ? phase - 0.5 : phase + 0.5;
      return (phase < 0.5 ? 1.0 : -1.0) + Blep(phase, dt) - Blep(half, dt);
    }
  }
  return 0.0;
}

// Steps an Envelope frame by frame with one multiply in the decay (an exp per frame would dominate the
// cost of start-up synthesis).
class EnvelopeRunner {
 public:
  EnvelopeRunner(const Synth::Envelope& env, double length, int rate)
      : attackFrames_(env.attack * rate),
        holdEnd_((env.attack + env.hold) * rate),
        decayFactor_(env.decay > 0.0 ? std::exp(-1.0 / (env.decay * rate)) : 1.0),
        releaseStart_((length - env.release) * rate),
        releaseFrames_(env.release * rate),
        endFrame_(length * rate) {}

  double Next() {
    const double frame = static_cast<double>(frame_++);
    double level;
    if (frame < attackFrames_) {
      level = frame / attackFrames_;
    } else {
      if (frame >= holdEnd_) decay_ *= decayFactor_;
      level = decay_;
    }
    if (releaseFrames_ > 0.0 && frame > releaseStart_)
      level *= std::max(endFrame_ - frame, 0.0) / releaseFrames_;
    return level;
  }

 private:
  double attackFrames_, holdEnd_, decayFactor_, releaseStart_, releaseFrames_, endFrame_;
  double decay_ = 1.0;
  std::size_t frame_ = 0;
};

}  // namespace

Synth::Synth(double seconds, std::uint32_t seed, bool loop)
    : buffer_(static_cast<std::size_t>(std::max(std::llround(seconds * kRate), 1LL)), 0.0f),
      state_(0x9E3779B97F4A7C15ULL ^ (static_cast<std::uint64_t>(seed) * 0xBF58476D1CE4E5B9ULL)),
      loop_(loop) {}

double Synth::Random01() {
  // splitmix64: fast, and the same sequence on every platform.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

float Synth::NextNoise() {
  return static_cast<float>(2.0 * Random01() - 1.0);
}

std::size_t Synth::Frames(double seconds) const {
  return static_cast<std::size_t>(std::max(std::llround(seconds * kRate), 0LL));
}

double Synth::AutoLength(const Envelope& env) {
  // 6.9 time constants take an exponential decay 60 dB down.
  const double decay = env.decay > 0.0 ? env.decay * 6.9 : 1.0;
  return env.attack + env.hold + decay + env.release;
}

void Synth::Add(const Noise& layer) {
  const double length = layer.length > 0.0 ? layer.length : AutoLength(layer.env);
  const std::size_t frames = Frames(length);
  const auto first = static_cast<std::int64_t>(std::llround(layer.start * kRate));
  Svf filter(layer.filter, length, kRate);
  EnvelopeRunner env(layer.env, length, kRate);
  Cursor out(buffer_, first, loop_);
  for (std::size_t i = 0; i < frames && !out.Done(); ++i) {
    const float x = filter.Process(NextNoise(), i);
    out.Add(static_cast<float>(x * layer.amp * env.Next()));
  }
}

void Synth::Add(const Tone& layer) {
  const double length = layer.length > 0.0 ? layer.length : AutoLength(layer.env);
  const std::size_t frames = Frames(length);
  const auto first = static_cast<std::int64_t>(std::llround(layer.start * kRate));
  const double glideFrames = (layer.glide > 0.0 ? layer.glide : length) * kRate;
  // The glide multiplies the frequency by the same ratio every frame until it reaches freqTo.
  const double glideRatio =
      layer.freqTo > 0.0 ? std::pow(layer.freqTo / layer.freqFrom, 1.0 / std::max(glideFrames, 1.0)) : 1.0;
  const double detune = std::pow(2.0, layer.detuneCents / 1200.0);
  Svf filter(layer.filter, length, kRate);
  EnvelopeRunner env(layer.env, length, kRate);
  Cursor out(buffer_, first, loop_);
  const double vibratoStep = layer.vibratoHz / kRate;
  constexpr double kInvRate = 1.0 / kRate;
  // One loop per wave, so the oscillator's switch is resolved outside it.
  const auto render = [&]<Wave kWave>() {
    double glided = layer.freqFrom;
    double phase = 0.0, phase2 = 0.25;  // the chorus voice starts out of phase so it does not double
    double vibratoPhase = 0.0;
    for (std::size_t i = 0; i < frames && !out.Done(); ++i) {
      double freq = glided;
      if (static_cast<double>(i) < glideFrames) glided *= glideRatio;
      if (layer.vibratoDepth > 0.0) {
        freq *= 1.0 + layer.vibratoDepth * FastSin(vibratoPhase);
        vibratoPhase += vibratoStep;
        if (vibratoPhase >= 1.0) vibratoPhase -= 1.0;
      }
      const double dt = std::min(freq * kInvRate, 0.5);
      double x = Oscillator(kWave, phase, dt);
      phase += dt;
      if (phase >= 1.0) phase -= 1.0;
      if (layer.detuneCents > 0.0) {
        const double dt2 = std::min(dt * detune, 0.5);
        x = 0.5 * (x + Oscillator(kWave, phase2, dt2));
        phase2 += dt2;
        if (phase2 >= 1.0) phase2 -= 1.0;
      }
      const float y = filter.Process(static_cast<float>(x), i);
      out.Add(static_cast<float>(y * layer.amp * env.Next()));
    }
  };
  switch (layer.wave) {
    case Wave::kSine:
      render.template operator()<Wave::kSine>();
      break;
    case Wave::kTriangle:
      render.template operator()<Wave::kTriangle>();
      break;
    case Wave::kSaw:
      render.template operator()<Wave::kSaw>();
      break;
    case Wave::kSquare:
      render.template operator()<Wave::kSquare>();
      break;
  }
}

void Synth::Add(const Crackle& layer) {
  const std::size_t frames = Frames(layer.length);
  const auto first = static_cast<std::int64_t>(std::llround(layer.start * kRate));
  const double tickFall = std::exp(-1.0 / (std::max(layer.tickDecay, 1e-5) * kRate));
  Svf filter(layer.filter, layer.length, kRate);
  Cursor out(buffer_, first, loop_);
  double level = 0.0;
  for (std::size_t i = 0; i < frames && !out.Done(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = t / layer.length;
    const double density = layer.density + (layer.densityTo - layer.density) * u;
    level *= tickFall;
    if (Random01() < density / kRate) level = std::max(level, 0.3 + 0.7 * Random01());
    const float x = filter.Process(static_cast<float>(NextNoise() * level), i);
    // Fade the last 5 ms so a tick cut by the layer's end does not click.
    const double fade = std::min(1.0, (layer.length - t) / 0.005);
    out.Add(static_cast<float>(x * layer.amp * fade));
  }
}

void Synth::Add(const Synth& stem) {
  Cursor out(buffer_, 0, loop_);
  for (float x : stem.buffer_)
    out.Add(x);
}

void Synth::Drive(float drive) {
  float peak = 0.0f;
  for (float x : buffer_)
    peak = std::max(peak, std::abs(x));
  if (peak <= 0.0f || drive <= 0.0f) return;
  const float norm = 1.0f / std::tanh(drive);
  for (float& x : buffer_)
    x = std::tanh(drive * x / peak) * norm;
}

void Synth::Echo(double delay, float gain, double lowpassHz, int count) {
  std::vector<float> copy = buffer_;
  const double a = 1.0 - std::exp(-2.0 * kPi * lowpassHz / kRate);
  const auto offset = static_cast<std::int64_t>(std::llround(delay * kRate));
  float level = 1.0f;
  for (int c = 1; c <= count; ++c) {
    double state = 0.0;
    for (float& x : copy) {
      state += a * (x - state);
      x = static_cast<float>(state);
    }
    level *= gain;
    Cursor out(buffer_, offset * c, loop_);
    for (float x : copy)
      out.Add(x * level);
  }
}

void Synth::Reverb(float wet, double decay, double dampHz) {
  // Four damped combs in parallel, then two all-passes in series; every line's state is a local, so the
  // four independent feedback chains overlap in the processor.
  struct Comb {
    std::vector<float> line;
    float feedback = 0;
  };
  static constexpr std::array<double, 4> kCombs = {0.0297, 0.0371, 0.0411, 0.0437};
  static constexpr std::array<double, 2> kAllPasses = {0.0050, 0.0017};
  std::array<Comb, 4> combs;
  for (std::size_t c = 0; c < combs.size(); ++c) {
    combs[c].line.assign(Frames(kCombs[c]), 0.0f);
    combs[c].feedback = static_cast<float>(std::pow(10.0, -3.0 * kCombs[c] / std::max(decay, 0.01)));
  }
  std::array<std::vector<float>, 2> allPasses;
  for (std::size_t a = 0; a < allPasses.size(); ++a)
    allPasses[a].assign(Frames(kAllPasses[a]), 0.0f);
  const auto damp = static_cast<float>(1.0 - std::exp(-2.0 * kPi * dampHz / kRate));

  float* const d0 = combs[0].line.data();
  float* const d1 = combs[1].line.data();
  float* const d2 = combs[2].line.data();
  float* const d3 = combs[3].line.data();
  const std::size_t n0 = combs[0].line.size(), n1 = combs[1].line.size(), n2 = combs[2].line.size(),
                    n3 = combs[3].line.size();
  const float g0 = combs[0].feedback, g1 = combs[1].feedback, g2 = combs[2].feedback, g3 = combs[3].feedback;
  std::size_t i0 = 0, i1 = 0, i2 = 0, i3 = 0;
  float f0 = 0, f1 = 0, f2 = 0, f3 = 0;
  const auto combsOver = [&](const float* in, float* outSamples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const float x = in[i];
      const float y0 = d0[i0], y1 = d1[i1], y2 = d2[i2], y3 = d3[i3];
      f0 += damp * (y0 - f0);
      f1 += damp * (y1 - f1);
      f2 += damp * (y2 - f2);
      f3 += damp * (y3 - f3);
      d0[i0] = x + f0 * g0;
      d1[i1] = x + f1 * g1;
      d2[i2] = x + f2 * g2;
      d3[i3] = x + f3 * g3;
      i0 = i0 + 1 == n0 ? 0 : i0 + 1;
      i1 = i1 + 1 == n1 ? 0 : i1 + 1;
      i2 = i2 + 1 == n2 ? 0 : i2 + 1;
      i3 = i3 + 1 == n3 ? 0 : i3 + 1;
      if (outSamples != nullptr) outSamples[i] = 0.25f * (y0 + y1 + y2 + y3);
    }
  };
  std::array<std::size_t, 2> allPassAt{};
  const auto allPassesOver = [&](float* samples, std::size_t count) {
    for (std::size_t a = 0; a < allPasses.size(); ++a) {
      float* data = allPasses[a].data();
      const std::size_t size = allPasses[a].size();
      std::size_t at = allPassAt[a];
      for (std::size_t i = 0; i < count; ++i) {
        const float delayed = data[at];
        const float v = samples[i] + 0.6f * delayed;
        data[at] = v;
        at = at + 1 == size ? 0 : at + 1;
        samples[i] = delayed - 0.6f * v;
      }
      allPassAt[a] = at;
    }
  };

  const std::vector<float> dry = buffer_;
  std::vector<float> out(dry.size());
  if (loop_) {
    // Warm the lines with the end of the loop (the part whose tail is still audible at the start), so the
    // tail wraps round into the start.
    const std::size_t warm = std::min(dry.size(), Frames(std::max(decay, 0.01)));
    std::vector<float> warmOut(warm);
    combsOver(dry.data() + dry.size() - warm, warmOut.data(), warm);
    allPassesOver(warmOut.data(), warm);
  }
  // A one-shot's tail is cut at the buffer's end (its sounds end earlier).
  combsOver(dry.data(), out.data(), dry.size());
  allPassesOver(out.data(), out.size());
  for (std::size_t i = 0; i < buffer_.size(); ++i)
    buffer_[i] += wet * out[i];
}

Clip Synth::Finish(std::string name, float peak) {
  if (!loop_) {
    // DC blocker (a 10 Hz high pass): saturation and thumps leave an offset that would click when cut.
    const double r = std::exp(-2.0 * kPi * 10.0 / kRate);
    double previousIn = 0.0, previousOut = 0.0;
    for (float& x : buffer_) {
      const double y = x - previousIn + r * previousOut;
      previousIn = x;
      previousOut = y;
      x = static_cast<float>(y);
    }
    const std::size_t fade = std::min(buffer_.size(), Frames(0.002));
    for (std::size_t i = 0; i < fade; ++i) {
      buffer_[buffer_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }
  float maxAbs = 0.0f;
  for (float x : buffer_)
    maxAbs = std::max(maxAbs, std::abs(x));
  if (maxAbs > 0.0f) {
    const float scale = peak / maxAbs;
    for (float& x : buffer_)
      x *= scale;
  }
  Clip clip;
  clip.name = std::move(name);
  clip.sampleRate = kRate;
  clip.samples = std::move(buffer_);
  buffer_.clear();
  return clip;
}

}  // namespace audio
