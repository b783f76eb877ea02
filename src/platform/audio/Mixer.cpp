/*
 * Plays clips as voices in a fixed array of slots and mixes them into interleaved stereo blocks. A
 * play request goes through Start(), which claims a slot with TakeSlot(); each Mix() call then
 * lets Render() add the slots in use to the block, runs Limit() over the sum and moves the clock
 * on by the block's length. A slot stores its place as an anchor (a clip position at a clock
 * time), so state, end and position can be worked out from the clock even before a voice has been
 * rendered. Callers hold handles whose generation must match the slot's. One mutex guards slots,
 * volumes and mix position; helpers such as Find(), Free(), Reanchor() and Render() rely on the
 * caller holding it.
 */
#include "platform/audio/Mixer.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace audio {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr float kQuarterPi = 0.78539816339744831f;

// Has no upper bound, so a gain above 1 passes and the limiter deals with the sum. Negative, NaN
// and infinite values become silence.
float SanitizeGain(float value) {
  return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}
float SanitizePan(float value) {
  return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}
// The sign survives: a negative pitch plays backward and 0 holds the position. A non-finite pitch
// falls back to normal speed.
float SanitizePitch(float value) {
  return std::isfinite(value) ? std::clamp(value, -Mixer::kMaxPitch, Mixer::kMaxPitch) : 1.0f;
}
float SanitizeUnit(float value) {
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// Linear interpolation between neighbouring frames; past the ends a one-shot reads silence and a loop
// reads across its seam.
float Read(const std::vector<float>& samples, double position, bool loop) {
  const auto count = static_cast<std::int64_t>(samples.size());
  if (count == 0) return 0.0f;  // a clip whose samples are not made: silence for its length
  // Floor, not truncation, so that positions between -1 and 0 get index -1. Position 2.25 gives
  // index 2 and fraction 0.25; position -0.25 gives index -1 and fraction 0.75, which reads as
  // three quarters of frame 0.
  const double floorPos = std::floor(position);
  const auto index = static_cast<std::int64_t>(floorPos);
  const auto frac = static_cast<float>(position - floorPos);
  if (index < -1 || index >= count) return 0.0f;
  if (index == -1) return samples[0] * frac;  // backward play's last frame, between silence and frame 0
  const float a = samples[static_cast<std::size_t>(index)];
  float b = 0.0f;
  if (index + 1 < count) {
    b = samples[static_cast<std::size_t>(index + 1)];
  } else if (loop) {
    b = samples[0];
  }
  return a + (b - a) * frac;
}

double Wrap(double position, double length) {
  // fmod keeps the sign of its first argument, hence the correction below. With length 100,
  // position 250 becomes 50, and -30 stays -30 until the length is added, giving 70.
  double wrapped = std::fmod(position, length);
  if (wrapped < 0.0) wrapped += length;
  // fmod of a value a hair below a multiple can round up to `length` itself.
  return wrapped >= length ? 0.0 : wrapped;
}

}  // namespace

Mixer::Mixer(MixerSettings settings) {
  if (settings.sampleRate < 8000 || settings.voiceCapacity < 1) {
    engine::Log::Warning("audio: mixer settings out of range (rate " + std::to_string(settings.sampleRate) +
                         ", voices " + std::to_string(settings.voiceCapacity) +
                         "); using 48000 Hz and 64 voices (give a rate of at least 8000 and at least one "
                         "voice)");
    // Replaces both settings, even when just one of them was out of range.
    settings = MixerSettings{};
  }
  sampleRate_ = settings.sampleRate;
  slots_.resize(static_cast<std::size_t>(settings.voiceCapacity));
  // Share of the remaining distance to gain 1 that the limiter recovers per output frame. After
  // kLimiterRelease seconds about 63% of the gap is closed, whatever the sample rate.
  limiterRelease_ = static_cast<float>(1.0 - std::exp(-1.0 / (kLimiterRelease * sampleRate_)));
}

// --- voices ---------------------------------------------------------------------------------------------

Voice Mixer::Play(const PlayParams& params) {
  return Start(params, 1.0f, false);
}

// A one-shot ignores params.loop, and while it plays it may be cut off to make room for a newer
// sound.
Voice Mixer::PlayOneShot(const PlayParams& params, float volumeScale) {
  return Start(params, volumeScale, true);
}

Voice Mixer::Start(const PlayParams& params, float volumeScale, bool oneShot) {
  if (params.clip == nullptr) {
    engine::Log::Warning("audio: play without a clip (give the source a clip before playing it)");
    return {};
  }
  if (params.clip->Empty()) {
    engine::Log::Warning("audio: clip '" + params.clip->name +
                         "' has no samples or no sample rate (check how the clip was made)");
    return {};
  }
  Voice voice;
  std::uint64_t dropped = 0;
  {
    std::lock_guard lock(mutex_);
    const double now = clock_.Now();
    const int index = TakeSlot(now);
    if (index < 0) {
      // Copied to a local under the lock, so the warning below can use the count after the lock is
      // gone.
      dropped = ++droppedPlays_;
    } else {
      Slot& slot = slots_[static_cast<std::size_t>(index)];
      slot.clip = params.clip;
      slot.phase = Phase::kActive;
      slot.loop = params.loop && !oneShot;
      slot.oneShot = oneShot;
      // Stays false until Render() mixes the first block of this voice. Until then the clock alone
      // decides when it starts and ends.
      slot.rendering = false;
      slot.bus = params.bus;
      slot.volume = SanitizeGain(params.volume) * SanitizeGain(volumeScale);
      slot.pitch = SanitizePitch(params.pitch);
      slot.pan = SanitizePan(params.pan);
      slot.spatialGain = SanitizeGain(params.spatialGain);
      double start = params.startTime.value_or(now);
      // A start in the past or a non-finite one means now, so a late request plays from the clip's
      // beginning instead of skipping into it.
      if (!std::isfinite(start) || start < now) start = now;
      slot.startTime = start;
      slot.anchorTime = start;
      // Backward play begins on the last frame: 99 for a clip of 100 frames.
      slot.anchorPos = slot.pitch < 0.0f ? static_cast<double>(slot.clip->Frames()) - 1.0 : 0.0;
      slot.gainL = slot.gainR = 0.0f;
      slot.order = nextOrder_++;
      voice = Voice{static_cast<std::uint32_t>(index), slot.generation};
    }
  }
  // Logged outside the lock; the first drop and then every 100th, so overload cannot flood the log.
  if (dropped == 1 || (dropped > 0 && dropped % 100 == 0)) {
    engine::Log::Warning("audio: all " + std::to_string(Capacity()) + " voices busy, '" + params.clip->name +
                         "' not played (" + std::to_string(dropped) +
                         " dropped so far; stop looping sounds that are no longer needed or raise "
                         "MixerSettings::voiceCapacity)");
  }
  return voice;
}

// Takes the first slot that is free or has ended on the clock. Failing that it cuts a voice that
// is fading out, then the one-shot with the lowest order. Unfinished voices from Play() are not
// taken, so the result is -1 when they fill all slots.
int Mixer::TakeSlot(double now) {
  int releasing = -1, oldestOneShot = -1;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.phase == Phase::kFree) return static_cast<int>(i);
    // Voices being rendered are left out: Render() frees them itself once their last frame is
    // mixed.
    if (slot.phase == Phase::kActive && !slot.rendering && StateLocked(slot, now) == VoiceState::kStopped) {
      Free(slot);  // ended on the clock; Update() has not run yet
      return static_cast<int>(i);
    }
    if (slot.phase == Phase::kReleasing) {
      releasing = static_cast<int>(i);
    } else if (slot.oneShot &&
               (oldestOneShot < 0 || slot.order < slots_[static_cast<std::size_t>(oldestOneShot)].order)) {
      oldestOneShot = static_cast<int>(i);
    }
  }
  const int taken = releasing >= 0 ? releasing : oldestOneShot;
  if (taken >= 0) Free(slots_[static_cast<std::size_t>(taken)]);
  return taken;
}

// A releasing slot is exempt from the bump because Stop() or StopAll() already made its handles
// stale when the fade began.
void Mixer::Free(Slot& slot) {
  // Bumping the generation makes every handle of the slot stale; 0 stays reserved for "no voice".
  if (slot.phase != Phase::kReleasing && ++slot.generation == 0) slot.generation = 1;
  slot.phase = Phase::kFree;
  slot.clip = nullptr;
  slot.rendering = false;
}

// Releasing slots are not found either, so a voice that is fading out can no longer be changed.
// Use the pointer only while the lock is held, since the slot may be reused afterwards.
Mixer::Slot* Mixer::Find(Voice voice) {
  if (voice.generation == 0 || voice.slot >= slots_.size()) return nullptr;
  Slot& slot = slots_[voice.slot];
  return slot.phase == Phase::kActive && slot.generation == voice.generation ? &slot : nullptr;
}

const Mixer::Slot* Mixer::Find(Voice voice) const {
  return const_cast<Mixer*>(this)->Find(voice);
}

void Mixer::Stop(Voice voice) {
  std::lock_guard lock(mutex_);
  Slot* slot = Find(voice);
  if (slot == nullptr) return;
  // Only a voice that has been mixed can click when cut. One that has not sounded yet needs no
  // fade and gives its slot back at once.
  if (slot->rendering && mixing_) {
    // Fade out in the next block; the handle goes stale now.
    if (++slot->generation == 0) slot->generation = 1;
    slot->phase = Phase::kReleasing;
  } else {
    Free(*slot);
  }
}

void Mixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (Slot& slot : slots_) {
    // Skips voices already fading; their handles are stale and their fade is under way.
    if (slot.phase != Phase::kActive) continue;
    if (slot.rendering && mixing_) {
      if (++slot.generation == 0) slot.generation = 1;
      slot.phase = Phase::kReleasing;
    } else {
      Free(slot);
    }
  }
}

void Mixer::SetVolume(Voice voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = Find(voice)) slot->volume = SanitizeGain(volume);
}

void Mixer::SetPitch(Voice voice, float pitch) {
  std::lock_guard lock(mutex_);
  Slot* slot = Find(voice);
  if (slot == nullptr) return;
  const double now = clock_.Now();
  // Must come before the pitch changes, so that the time already played counts at the old speed. A
  // 48000 Hz clip played for 0.5 s at pitch 1 is anchored at frame 24000 and goes on from there at
  // pitch 2; without this it would jump to frame 48000.
  Reanchor(*slot, now);
  slot->pitch = SanitizePitch(pitch);
  // A voice that has not started yet starts from the end that its new direction plays from.
  if (!slot->rendering && now < slot->startTime) {
    slot->anchorPos = slot->pitch < 0.0f ? static_cast<double>(slot->clip->Frames()) - 1.0 : 0.0;
  }
}

void Mixer::SetPan(Voice voice, float pan) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = Find(voice)) slot->pan = SanitizePan(pan);
}

void Mixer::SetSpatialGain(Voice voice, float gain) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = Find(voice)) slot->spatialGain = SanitizeGain(gain);
}

void Mixer::SetLoop(Voice voice, bool loop) {
  std::lock_guard lock(mutex_);
  Slot* slot = Find(voice);
  if (slot == nullptr || slot->oneShot) return;
  // A voice that already ran past its end on the clock stays ended.
  const double now = clock_.Now();
  if (StateLocked(*slot, now) == VoiceState::kStopped) return;
  // Fixes the position while the old loop flag still applies. A 100-frame loop that has advanced
  // 250 frames is anchored at 50, so switching the loop off plays the remaining 50 frames; from
  // the old anchor its end would already lie in the past.
  Reanchor(*slot, now);
  slot->loop = loop;
}

// --- timing -------------------------------------------------------------------------------------------

double Mixer::PositionAt(const Slot& slot, double time) const {
  // The anchor may lie ahead of the clock, as with a scheduled start; the position holds there
  // until the clock reaches it.
  if (time <= slot.anchorTime) return slot.anchorPos;
  // With anchor position 0 at 2 s, pitch 0.5 and a 48000 Hz clip, the position at 3 s is 24000.
  // For a voice that does not loop the result can lie outside the clip.
  double position = slot.anchorPos + (time - slot.anchorTime) * slot.pitch * slot.clip->sampleRate;
  if (slot.loop) position = Wrap(position, static_cast<double>(slot.clip->Frames()));
  return position;
}

double Mixer::EndTime(const Slot& slot) const {
  // A held voice never reaches an end, and returning here also avoids dividing by a zero speed
  // below.
  if (slot.loop || slot.pitch == 0.0f) return kInfinity;
  const double framesPerSecond = std::abs(static_cast<double>(slot.pitch)) * slot.clip->sampleRate;
  // Forward play renders positions [anchor, size); backward play renders (−1, anchor], so both cover
  // the whole clip in size ÷ |pitch| frames.
  const double remaining =
      slot.pitch > 0.0f ? static_cast<double>(slot.clip->Frames()) - slot.anchorPos : slot.anchorPos + 1.0;
  // For 48000 frames at 48000 Hz and pitch -2, the anchor 47999 leaves 48000 frames at 96000 per
  // second, so the end is 0.5 s after the anchor. An anchor already past the end gives the anchor
  // time itself.
  return slot.anchorTime + std::max(remaining, 0.0) / framesPerSecond;
}

void Mixer::Reanchor(Slot& slot, double now) {
  // The anchor only moves forward in time, which keeps a future start time intact.
  if (now <= slot.anchorTime) return;
  slot.anchorPos = PositionAt(slot, now);
  slot.anchorTime = now;
}

VoiceState Mixer::StateLocked(const Slot& slot, double now) const {
  if (slot.phase != Phase::kActive) return VoiceState::kStopped;
  // Render() rounds the start to a whole output frame, so a voice can be rendering slightly before
  // startTime; it then counts as playing, not scheduled.
  if (!slot.rendering && now < slot.startTime) return VoiceState::kScheduled;
  return now < EndTime(slot) ? VoiceState::kPlaying : VoiceState::kStopped;
}

VoiceState Mixer::State(Voice voice) const {
  std::lock_guard lock(mutex_);
  const Slot* slot = Find(voice);
  return slot != nullptr ? StateLocked(*slot, clock_.Now()) : VoiceState::kStopped;
}

std::optional<double> Mixer::ClipTime(Voice voice) const {
  std::lock_guard lock(mutex_);
  const Slot* slot = Find(voice);
  const double now = clock_.Now();
  if (slot == nullptr || StateLocked(*slot, now) == VoiceState::kStopped) return std::nullopt;
  const double seconds = PositionAt(*slot, now) / slot->clip->sampleRate;
  // Backward play runs down to just above frame -1, which would otherwise show as a small negative
  // time.
  return std::clamp(seconds, 0.0, slot->clip->Length());
}

// Scheduled voices count as active; voices fading out after a stop do not.
int Mixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  const double now = clock_.Now();
  int count = 0;
  for (const Slot& slot : slots_)
    count += StateLocked(slot, now) != VoiceState::kStopped ? 1 : 0;
  return count;
}

void Mixer::Update(double audioTime) {
  std::lock_guard lock(mutex_);
  for (Slot& slot : slots_) {
    if (slot.phase == Phase::kReleasing && !mixing_) {
      // Without mixing there is no block in which the fade could finish, so the slot is released
      // here.
      Free(slot);
    } else if (slot.phase == Phase::kActive && !slot.rendering && audioTime >= slot.startTime &&
               audioTime >= EndTime(slot)) {
      // Returns voices that ran out on the clock without being mixed. Those that are rendering are
      // freed by Render().
      Free(slot);
    }
  }
}

// --- buses --------------------------------------------------------------------------------------------

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = SanitizeUnit(volume);
}

float Mixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

void Mixer::SetMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}

bool Mixer::Muted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

void Mixer::SetBusVolume(Bus bus, float volume) {
  std::lock_guard lock(mutex_);
  busVolume_[static_cast<int>(bus)] = SanitizeUnit(volume);
}

float Mixer::BusVolume(Bus bus) const {
  std::lock_guard lock(mutex_);
  return busVolume_[static_cast<int>(bus)];
}

// --- rendering ----------------------------------------------------------------------------------------

void Mixer::TargetGains(const Slot& slot, float& left, float& right) const {
  // Zero is a target, not a cut: Render() ramps towards it. Muted voices keep advancing, so
  // unmuting picks them up where they would have been.
  const float gain = muted_ || slot.phase != Phase::kActive || slot.pitch == 0.0f
                         ? 0.0f
                         : slot.volume * slot.spatialGain * busVolume_[static_cast<int>(slot.bus)] * master_;
  // Constant power: a centred voice is −3 dB on each side, a hard-panned one full on one side.
  const float angle = (slot.pan + 1.0f) * kQuarterPi;
  // Pan 0 gives 45 degrees and about 0.707 on both sides; pan 1 gives 90 degrees, so all of the
  // gain goes right. The squares of the two gains add up to the square of the full gain.
  left = gain * std::cos(angle);
  right = gain * std::sin(angle);
}

void Mixer::Render(Slot& slot, float* out, int frames, std::uint64_t blockStart) {
  const std::uint64_t blockEnd = blockStart + static_cast<std::uint64_t>(frames);
  int offset = 0;
  if (!slot.rendering) {
    // Places the start on an exact output frame inside the block. With a block starting at frame
    // 1000 and 512 frames long, a start at frame 1200 gives offset 200, while one at 1512 or later
    // waits for a later block.
    const double startFrame = std::round(slot.startTime * sampleRate_);
    if (startFrame >= static_cast<double>(blockEnd)) return;
    if (startFrame > static_cast<double>(blockStart)) {
      offset = static_cast<int>(static_cast<std::uint64_t>(startFrame) - blockStart);
    }
    slot.rendering = true;
    TargetGains(slot, slot.gainL, slot.gainR);  // full gain from the first sample
  }

  float targetL = 0, targetR = 0;
  TargetGains(slot, targetL, targetR);
  const std::vector<float>& samples = slot.clip->samples;
  const double length = static_cast<double>(slot.clip->Frames());
  // Clip frames per output frame, which also converts the sample rate: a 24000 Hz clip at pitch 1
  // in a 48000 Hz mix advances by 0.5.
  const double step = static_cast<double>(slot.pitch) * slot.clip->sampleRate / sampleRate_;
  // Limited to what is left of the block, so even a short block reaches the target gain and a
  // release is finished when the block ends.
  const int ramp = std::min(kRampFrames, frames - offset);
  const float stepL = ramp > 0 ? (targetL - slot.gainL) / static_cast<float>(ramp) : 0.0f;
  const float stepR = ramp > 0 ? (targetR - slot.gainR) / static_cast<float>(ramp) : 0.0f;
  float gainL = slot.gainL, gainR = slot.gainR;
  double position = slot.anchorPos;
  bool ended = false;

  for (int i = offset; i < frames; ++i) {
    if (i - offset < ramp) {
      gainL += stepL;
      gainR += stepR;
    } else {
      // Set outright after the ramp, so rounding from the repeated additions does not remain.
      gainL = targetL;
      gainR = targetR;
    }
    // At pitch 0 the position holds and the gain ramps to silence, so holding does not click.
    const float sample = Read(samples, position, slot.loop);
    out[2 * i] += sample * gainL;
    out[2 * i + 1] += sample * gainR;
    position += step;
    if (slot.loop) {
      if (position >= length || position < 0.0) position = Wrap(position, length);
    } else if (position >= length || position <= -1.0) {
      // These limits match EndTime(): backward play goes on below frame 0 until -1, so that Read()
      // can fade frame 0 into silence.
      ended = true;
      break;
    }
  }

  // A releasing voice has faded to silence within this block (the ramp never outlasts the block).
  if (ended || slot.phase == Phase::kReleasing) {
    Free(slot);
    return;
  }
  // The next block's ramp starts from these gains, so volume and pan changes do not step between
  // blocks.
  slot.gainL = gainL;
  slot.gainR = gainR;
  slot.anchorPos = position;
  // The anchor goes to the block's end, keeping position and end time in line with what was really
  // mixed. The next block continues from anchorPos.
  slot.anchorTime = static_cast<double>(blockEnd) / sampleRate_;
}

float Mixer::SoftClip(float x) {
  // Slope 1 at the knee, so the bend starts without a kink, and tanh's approach to 1 keeps it below the
  // ceiling for any input.
  constexpr float kRange = kCeiling - kKnee;
  const float magnitude = std::abs(x);
  if (magnitude <= kKnee) return x;
  // For large inputs tanh rounds to exactly 1, and the float sum could then land just above the
  // ceiling; min() rules that out.
  const float bent = std::min(kKnee + kRange * std::tanh((magnitude - kKnee) / kRange), kCeiling);
  return std::copysign(bent, x);
}

void Mixer::Limit(float* out, int frames) {
  // Instant attack, exponential release: the gain drops to exactly what the loudest sample of a frame
  // needs to stay within the threshold, and recovers over kLimiterRelease. The soft clip does the rest.
  float gain = limiterGain_;
  for (int i = 0; i < frames; ++i) {
    float& left = out[2 * i];
    float& right = out[2 * i + 1];
    // Done before the peak is taken, because a NaN or infinity would otherwise spread into the
    // gain, which is carried over to later frames and blocks.
    if (!std::isfinite(left)) left = 0.0f;
    if (!std::isfinite(right)) right = 0.0f;
    const float peak = std::max(std::abs(left), std::abs(right));
    // Recovery comes before the threshold test, so the gain it adds is still checked against this
    // frame. A peak at twice the threshold then sets the gain to 0.5, applied to both channels so
    // that the stereo balance holds.
    gain += (1.0f - gain) * limiterRelease_;
    if (peak * gain > kLimiterThreshold) gain = kLimiterThreshold / peak;
    left = SoftClip(left * gain);
    right = SoftClip(right * gain);
  }
  limiterGain_ = gain;
}

void Mixer::Mix(float* interleavedStereo, int frames) {
  if (interleavedStereo == nullptr || frames <= 0) return;
  std::lock_guard lock(mutex_);
  if (!mixing_) {
    mixing_ = true;
    if (clock_.GetMode() == AudioClock::Mode::kFreeRunning) {
      // The first block takes over from the free-running clock, so start times already set against
      // it stay valid: 2.5 s at 48000 Hz continues at frame 120000.
      mixedFrames_ = static_cast<std::uint64_t>(std::llround(std::max(clock_.Now(), 0.0) * sampleRate_));
    }
  }
  // Render() adds to the buffer, so it must start at zero.
  std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
  for (Slot& slot : slots_) {
    if (slot.phase != Phase::kFree) Render(slot, interleavedStereo, frames, mixedFrames_);
  }
  Limit(interleavedStereo, frames);
  // Advanced only after all slots are rendered, since they share the same block start. The clock
  // then follows the mixed frames, still under the lock, so other calls see the slots and the
  // clock change together.
  mixedFrames_ += static_cast<std::uint64_t>(frames);
  clock_.SetFromSamples(mixedFrames_, sampleRate_);
}

}  // namespace audio
