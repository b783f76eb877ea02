#pragma once
// The software mixer: a fixed pool of voices summed into interleaved stereo float, with a master volume,
// a mute switch, a volume per bus (effects, music) and, on the master bus, a soft clip behind a peak
// limiter.
//
// Time. Every voice lives on the audio clock (Clock()). A voice started "now" starts at Clock().Now(); a
// scheduled voice is silent until its start time. A voice reports playing from its start for the clip's
// length ÷ |pitch| of audio time (forever while looping or at pitch 0); a change of pitch while it plays
// re-times the rest of it from the current position. The same answer holds in both ways of running:
// - Headless: nothing renders. The game loop advances the clock (Clock().Advance(unscaledDt)) and calls
//   Update(Clock().Now()) to free the slots of finished voices. Queries are computed from the clock, so
//   they are right even before Update() runs.
// - With a device: the device's callback calls Mix(), which renders, frees finished voices and sets the
//   clock to the rendered sample count (the clock then reads the start time of the next block). The first
//   Mix() continues from the clock's free-running time, so the clock never jumps back. A scheduled voice
//   starts at output frame round(startTime × SampleRate()), sample-accurately inside its block.
//
// Driving it from a component (an audio source): keep the Voice of the last Play() and Stop() it before
// playing again or when the object goes inactive; push volume, pitch, pan and spatial gain with the
// setters whenever they change (a stale handle is ignored, so there is nothing to check first); answer
// "playing" with IsPlaying(). Fire-and-forget sounds go through PlayOneShot().
//
// Threading: every member may be called from any thread; one internal lock serializes them, and Mix()
// holds it for one block. Mix() does not allocate and does not log.
//
// The master bus: samples within ±kKnee pass untouched (a single gunshot peaks below it); above it the
// sum bends smoothly toward kCeiling, so two loud sounds at once are rounded, not flattened; the limiter in
// front holds the sum within ±kLimiterThreshold, so the bend never turns into hard clipping.
//
// Clicks are avoided where it is cheap: changes of volume, pan, master, mute and pitch 0 ramp over
// kRampFrames; Stop() fades the voice out over kRampFrames while mixing. A new voice starts at full gain
// at once (a gunshot's attack must not be softened).
#include "platform/audio/AudioClock.h"
#include "platform/audio/Bus.h"
#include "platform/audio/Clip.h"
#include "platform/audio/PlayParams.h"
#include "platform/audio/Voice.h"
#include "platform/audio/VoiceState.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace audio {

struct MixerSettings {
  int sampleRate = 48000;  // output frames per second (the device's rate); clips of any rate resample
  int voiceCapacity = 64;  // slots in the pool, fixed for the mixer's life
};

class Mixer {
 public:
  static constexpr float kMaxPitch = 8.0f;
  static constexpr int kRampFrames = 96;            // 2 ms at 48 kHz
  static constexpr float kCeiling = 0.98f;          // every output sample stays within ±kCeiling
  static constexpr float kKnee = 0.75f;             // -2.5 dBFS: below it the output is the sum itself
  static constexpr float kLimiterThreshold = 1.5f;  // the limiter's ceiling on the sum before the soft clip
  static constexpr double kLimiterRelease = 0.12;   // seconds for the limiter's gain to recover

  // Settings out of range (rate < 8000, capacity < 1) are replaced by the defaults, with a log line.
  explicit Mixer(MixerSettings settings = {});
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  AudioClock& Clock() { return clock_; }
  const AudioClock& Clock() const { return clock_; }
  int SampleRate() const { return sampleRate_; }
  int Capacity() const { return static_cast<int>(slots_.size()); }

  // Starts a voice. Returns a handle that names no voice (and logs why) when the clip is missing or
  // empty, or when every slot is busy and none can be taken (see PlayOneShot()).
  Voice Play(const PlayParams& params);
  // Fire and forget: plays the clip once (loop is ignored) at params.volume × volumeScale. One-shot
  // voices free themselves at their end like every voice; when the pool is full, the oldest one-shot
  // gives up its slot to a new voice, so sustained gunfire never blocks a looping sound's restart.
  Voice PlayOneShot(const PlayParams& params, float volumeScale = 1.0f);

  // Stops a voice (a fade of kRampFrames when it is sounding); its handle is stale at once.
  void Stop(Voice voice);
  void StopAll();

  // Changes of a playing or scheduled voice; a stale handle is ignored. Values are sanitized as in
  // PlayParams.
  void SetVolume(Voice voice, float volume);
  void SetPitch(Voice voice, float pitch);
  void SetPan(Voice voice, float pan);
  void SetSpatialGain(Voice voice, float gain);
  void SetLoop(Voice voice, bool loop);

  VoiceState State(Voice voice) const;
  bool IsPlaying(Voice voice) const { return State(voice) == VoiceState::kPlaying; }
  // Seconds into the clip at Clock().Now() (0 before the start); none for a voice that is not scheduled
  // or playing.
  std::optional<double> ClipTime(Voice voice) const;
  // Voices scheduled or playing.
  int ActiveVoices() const;

  // Master and bus volumes are linear gains clamped to [0, 1]; mute silences the output without
  // stopping time (voices go on and end as if heard).
  void SetMasterVolume(float volume);
  float MasterVolume() const;
  void SetMuted(bool muted);
  bool Muted() const;
  void SetBusVolume(Bus bus, float volume);
  float BusVolume(Bus bus) const;

  // Renders `frames` frames of interleaved stereo (2 × frames floats, overwritten) and advances the clock
  // in sample mode. A null buffer or frames ≤ 0 does nothing.
  void Mix(float* interleavedStereo, int frames);
  // The master bus's curve (see the header note): x itself within ±kKnee, always within ±kCeiling.
  static float SoftClip(float x);
  // Headless: frees the slots of voices that ended by `audioTime` (normally Clock().Now()) without
  // rendering. Harmless while a device mixes; voices Mix() has started are left to Mix().
  void Update(double audioTime);

 private:
  enum class Phase : std::uint8_t { kFree, kActive, kReleasing };
  struct Slot {
    const Clip* clip = nullptr;
    std::uint32_t generation = 1;
    Phase phase = Phase::kFree;
    bool loop = false;
    bool oneShot = false;
    bool rendering = false;  // Mix() has started it
    Bus bus = Bus::kEffects;
    float volume = 1, pitch = 1, pan = 0, spatialGain = 1;
    double startTime = 0;
    // The clip position (in clip frames) is anchorPos at audio time anchorTime, and moves at
    // pitch × clip rate frames per second after it. Re-anchored on every block and change of pitch.
    double anchorTime = 0;
    double anchorPos = 0;
    float gainL = 0, gainR = 0;  // gains at the end of the last rendered block
    std::uint64_t order = 0;     // play order, for taking the oldest one-shot
  };

  Voice Start(const PlayParams& params, float volumeScale, bool oneShot);
  Slot* Find(Voice voice);
  const Slot* Find(Voice voice) const;
  VoiceState StateLocked(const Slot& slot, double now) const;
  double PositionAt(const Slot& slot, double time) const;
  double EndTime(const Slot& slot) const;
  void Reanchor(Slot& slot, double now);
  void Free(Slot& slot);
  int TakeSlot(double now);
  void TargetGains(const Slot& slot, float& left, float& right) const;
  void Render(Slot& slot, float* out, int frames, std::uint64_t blockStart);
  void Limit(float* out, int frames);

  mutable std::mutex mutex_;
  AudioClock clock_;
  int sampleRate_ = 48000;
  std::vector<Slot> slots_;
  std::uint64_t nextOrder_ = 1;
  std::uint64_t mixedFrames_ = 0;
  bool mixing_ = false;
  float master_ = 1.0f;
  bool muted_ = false;
  float busVolume_[2] = {1.0f, 1.0f};
  float limiterGain_ = 1.0f;
  float limiterRelease_ = 0.0f;  // per-frame recovery coefficient
  std::uint64_t droppedPlays_ = 0;
};

}  // namespace audio
