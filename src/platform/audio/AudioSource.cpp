/*
 * Turns the source's public fields and play calls into voices on the module's mixer, and keeps
 * those voices in step with the fields afterwards. A play call resolves the clip, computes a
 * Params from the fields and the listener, pushes it to voices already running, starts the new
 * voice and registers the source with the module through Track. From then on Sync drops finished
 * voices and pushes what changed, until no voice is left. The shared state is pushed_, the
 * settings last sent, against which new ones are compared, and tracked_, which says whether the
 * source is registered. A null module_ means that no voice was ever started.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioModule.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace audio {

namespace {

// Settings pass through here because a NaN never equals itself: with one in Params, the comparison
// with pushed_ would differ each time and push again on every Sync.
float Finite(float value, float fallback) {
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

AudioSource::AudioSource() {
  oneShots_.reserve(4);
}

AudioSource::~AudioSource() {
  // OnDestroy has normally let go already; this covers a source destroyed before its OnCreate ran. The
  // module is still alive: the engine frees objects before its modules.
  if (tracked_ && module_ != nullptr) module_->Forget(*this);
}

void AudioSource::Describe(engine::TypeBuilder<AudioSource>& b) {
  b.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("panStereo", &AudioSource::panStereo)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("isMusic", &AudioSource::isMusic)
      .Field("isPlaying", &AudioSource::playingReport_);
  // PlayOneShot has two overloads, so its address is ambiguous without the cast; the one taking a
  // clip name is bound.
  b.Op("Play", &AudioSource::Play)
      .Op("PlayDelayed", &AudioSource::PlayDelayed)
      .Op("PlayOneShot",
          static_cast<void (AudioSource::*)(const std::string&, float)>(&AudioSource::PlayOneShot))
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause);
}

// Looks the module up on first use and caches it. Methods that only touch existing voices test
// module_ directly instead, since without a module there is nothing to stop, pause or query.
AudioModule* AudioSource::Service() {
  if (module_ == nullptr) module_ = &engine().Get<AudioModule>();
  return module_;
}

bool AudioSource::CanPlay() const {
  return IsActiveAndEnabled();
}

// --- clips -------------------------------------------------------------------------------------------------

void AudioSource::SetClip(const Clip* newClip) {
  // Recording the name as already resolved keeps resolvedClip() from looking it up, so a clip
  // outside the library stays in use until the clip field is changed to another name.
  resolved_ = newClip;
  clip = newClip != nullptr ? newClip->name : std::string();
  resolvedName_ = clip;
}

const Clip* AudioSource::resolvedClip() {
  // The lookup is repeated only when the field's text has changed, including by a direct write. A
  // failed lookup is remembered too: the same unknown name gives null from then on without another
  // search.
  if (clip != resolvedName_) {
    resolvedName_ = clip;
    resolved_ = clip.empty() ? nullptr : Service()->FindClip(clip);
    if (resolved_ == nullptr && !clip.empty()) ReportUnknownClip(clip);
  }
  return resolved_;
}

void AudioSource::ReportUnknownClip(const std::string& name) {
  // Only the latest name is remembered, so failures on A, A, B, A log three times. The optional
  // starts out empty, which differs from "", so the first play without a clip is still reported.
  if (reportedName_ == name) return;
  reportedName_ = name;
  const std::string where = "audio: " + engine::PathOf(this);
  if (name.empty()) {
    engine::Log::Warning(where + ": played without a clip (set its 'clip' to the name of a sound)");
    return;
  }
  const AudioModule& audio = *Service();
  const std::vector<std::string_view> close = audio.CloseClipNames(name);
  std::string list;
  for (std::string_view n :
       close.empty() ? audio.library().Names() : std::span<const std::string_view>(close)) {
    if (!list.empty()) list += ", ";
    list += n;
  }
  engine::Log::Error(where + ": no clip named '" + name + "' (" +
                     (close.empty() ? "the clips are: " + list : "did you mean " + list + "?") + ")");
}

// --- playing
// -------------------------------------------------------------------------------------------------

AudioSource::Params AudioSource::Current(const std::optional<ListenerPose>& listener) const {
  Params p;
  p.volume = mute ? 0.0f : std::clamp(Finite(volume, 0.0f), 0.0f, 1.0f);
  p.pitch = Finite(pitch, 1.0f);
  p.loop = loop;
  // A NaN blend fails this test and is treated as 2D.
  if (spatialBlend > 0.0f) {
    Spatialize(transform().position(), listener, p.spatialGain, p.pan);
  } else {
    p.spatialGain = 1.0f;
    p.pan = std::clamp(Finite(panStereo, 0.0f), -1.0f, 1.0f);
  }
  return p;
}

void AudioSource::Spatialize(const math::Vec3& position, const std::optional<ListenerPose>& listener,
                             float& gain, float& pan) const {
  const float blend = math::Clamp01(Finite(spatialBlend, 0.0f));
  const float flatPan = std::clamp(Finite(panStereo, 0.0f), -1.0f, 1.0f);
  gain = 1.0f;
  pan = flatPan;
  if (blend <= 0.0f || !listener) return;
  const float nearest = std::max(Finite(minDistance, 1.0f), 0.01f);
  // Keeping the far limit at or above the near one satisfies std::clamp's requirement of ordered
  // bounds. A maxDistance below minDistance therefore gives no falloff at all.
  const float farthest = std::max(Finite(maxDistance, nearest), nearest);
  // Undoing the listener's rotation puts the source in the listener's own axes, where the sign of
  // x tells the side.
  const math::Vec3 local = glm::inverse(listener->rotation) * (position - listener->position);
  const float distance = glm::length(local);
  // Gain 1 and the flat pan set above stand as the result when a position is not finite.
  if (!std::isfinite(distance)) return;
  // Inverse distance: -6 dB per doubling past minDistance, as sound spreads in the open; held beyond
  // maxDistance so that a far source stays faintly audible rather than cut.
  const float attenuation = nearest / std::clamp(distance, nearest, farthest);
  // The side the source is on; a source inside minDistance drifts to the centre, so one at the listener's
  // head does not flip from ear to ear.
  float sidePan = distance > 1e-4f ? local.x / distance : 0.0f;
  // With minDistance 1, a source 0.5 directly to the side gets 1 × 0.5 = 0.5, while at 1 or more
  // it gets the full 1.
  sidePan *= std::min(distance / nearest, 1.0f);
  // For example, minDistance 1 and distance 4 give an attenuation of 0.25; at blend 0.5 the gain
  // is halfway from 1 to that, 0.625.
  gain = math::Lerp(1.0f, attenuation, blend);
  pan = std::clamp(math::Lerp(flatPan, sidePan, blend), -1.0f, 1.0f);
}

void AudioSource::Play() {
  StartMain(std::nullopt);
}

void AudioSource::PlayDelayed(float delay) {
  if (!CanPlay()) return;
  // The delay becomes an absolute time on the audio clock: 0.5 at clock time 10 gives 10.5. A
  // negative or non-finite delay counts as 0.
  StartMain(Service()->dspTime() + std::max(Finite(delay, 0.0f), 0.0f));
}

void AudioSource::PlayScheduled(double audioTime) {
  StartMain(audioTime);
}

// Common path of the three main-voice calls; no start time means now. The previous main voice is
// stopped even when the new clip cannot be found, so a failed Play leaves the main voice silent.
void AudioSource::StartMain(std::optional<double> startTime) {
  if (!CanPlay()) return;
  AudioModule& audio = *Service();
  const Clip* playing = resolvedClip();
  StopMain();
  paused_ = false;
  if (playing == nullptr) {
    // resolvedClip() has already reported an unknown name; only the empty one is left to report
    // here.
    if (clip.empty()) ReportUnknownClip(clip);
    playingReport_ = isPlaying();
    return;
  }
  const Params p = Current(spatialBlend > 0.0f ? audio.Listener() : std::nullopt);
  // StopMain has cleared voice_, so this reaches only the one-shots. It also makes pushed_ equal
  // to what the new voice starts with; otherwise later comparisons could miss a change or send a
  // needless one.
  if (p != pushed_) Push(p);
  audio.Prepare(*playing);
  voice_ = audio.mixer().Play(PlayParams{.clip = playing,
                                         .volume = p.volume,
                                         .pitch = p.pitch,
                                         .pan = p.pan,
                                         .spatialGain = p.spatialGain,
                                         .loop = p.loop,
                                         .bus = isMusic ? Bus::kMusic : Bus::kEffects,
                                         .startTime = startTime});
  if (voice_.Issued() && !tracked_) {
    tracked_ = true;
    audio.Track(*this);
  }
  playingReport_ = isPlaying();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (!CanPlay()) return;
  const Clip* found = clipName.empty() ? nullptr : Service()->FindClip(clipName);
  if (found == nullptr) {
    ReportUnknownClip(clipName);
    return;
  }
  PlayOneShot(found, volumeScale);
}

void AudioSource::PlayOneShot(const Clip* oneShotClip, float volumeScale) {
  if (!CanPlay()) return;
  if (oneShotClip == nullptr) {
    ReportUnknownClip("");
    return;
  }
  AudioModule& audio = *Service();
  const Params p = Current(spatialBlend > 0.0f ? audio.Listener() : std::nullopt);
  if (p != pushed_) Push(p);
  Prune();
  // Negative and non-finite scales become 0, but there is no upper limit here. The scale is stored
  // with the voice because later volume changes must be multiplied by it again.
  const float scale = std::isfinite(volumeScale) && volumeScale > 0.0f ? volumeScale : 0.0f;
  audio.Prepare(*oneShotClip);
  const Voice voice = audio.mixer().PlayOneShot(PlayParams{.clip = oneShotClip,
                                                           .volume = p.volume,
                                                           .pitch = p.pitch,
                                                           .pan = p.pan,
                                                           .spatialGain = p.spatialGain,
                                                           .bus = isMusic ? Bus::kMusic : Bus::kEffects},
                                                scale);
  if (!voice.Issued()) return;
  oneShots_.push_back(OneShot{.voice = voice, .volumeScale = scale});
  if (!tracked_) {
    tracked_ = true;
    audio.Track(*this);
  }
  playingReport_ = true;
}

// Leaves paused_ and the playing report alone; the callers set both.
void AudioSource::StopMain() {
  if (module_ != nullptr && voice_.Issued()) module_->mixer().Stop(voice_);
  voice_ = {};
}

void AudioSource::Stop() {
  StopMain();
  if (module_ != nullptr) {
    for (const OneShot& shot : oneShots_)
      module_->mixer().Stop(shot.voice);
  }
  // The source stays tracked after this; the next Sync finds no voices and returns false.
  oneShots_.clear();
  paused_ = false;
  playingReport_ = false;
}

void AudioSource::Pause() {
  if (paused_ || module_ == nullptr || module_->mixer().State(voice_) == VoiceState::kStopped) return;
  paused_ = true;
  // Pausing is done with pitch 0, so the voice keeps its handle and position. The mixer still
  // counts it as playing, which is why isPlaying() checks paused_ first.
  module_->mixer().SetPitch(voice_, 0.0f);
  playingReport_ = isPlaying();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (module_ != nullptr) module_->mixer().SetPitch(voice_, pushed_.pitch);
  playingReport_ = isPlaying();
}

// --- state -------------------------------------------------------------------------------------------------

bool AudioSource::isPlaying() const {
  if (module_ == nullptr) return false;
  const Mixer& mixer = module_->mixer();
  if (!paused_ && mixer.IsPlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& shot) { return mixer.IsPlaying(shot.voice); });
}

VoiceState AudioSource::state() const {
  return module_ != nullptr ? module_->mixer().State(voice_) : VoiceState::kStopped;
}

std::optional<double> AudioSource::time() const {
  return module_ != nullptr ? module_->mixer().ClipTime(voice_) : std::nullopt;
}

// --- upkeep
// --------------------------------------------------------------------------------------------------

void AudioSource::Push(const Params& p) {
  Mixer& mixer = module_->mixer();
  if (voice_.Issued()) {
    if (p.volume != pushed_.volume) mixer.SetVolume(voice_, p.volume);
    // Sending a pitch to a paused main voice would set it moving again. The new value is still
    // recorded in pushed_ below, and UnPause sends it: a pitch changed from 1 to 1.5 during a
    // pause resumes at 1.5.
    if (p.pitch != pushed_.pitch && !paused_) mixer.SetPitch(voice_, p.pitch);
    if (p.pan != pushed_.pan) mixer.SetPan(voice_, p.pan);
    if (p.spatialGain != pushed_.spatialGain) mixer.SetSpatialGain(voice_, p.spatialGain);
    if (p.loop != pushed_.loop) mixer.SetLoop(voice_, p.loop);
  }
  for (const OneShot& shot : oneShots_) {
    // A source volume of 0.4 and a scale of 0.5 send 0.2. One-shots get their pitch even while
    // paused_ is set, since a pause holds only the main voice.
    if (p.volume != pushed_.volume) mixer.SetVolume(shot.voice, p.volume * shot.volumeScale);
    if (p.pitch != pushed_.pitch) mixer.SetPitch(shot.voice, p.pitch);
    if (p.pan != pushed_.pan) mixer.SetPan(shot.voice, p.pan);
    if (p.spatialGain != pushed_.spatialGain) mixer.SetSpatialGain(shot.voice, p.spatialGain);
  }
  pushed_ = p;
}

void AudioSource::Prune() {
  if (module_ == nullptr) return;
  const Mixer& mixer = module_->mixer();
  // Scheduled voices are kept, as only stopped ones are removed.
  std::erase_if(oneShots_,
                [&](const OneShot& shot) { return mixer.State(shot.voice) == VoiceState::kStopped; });
  if (voice_.Issued() && mixer.State(voice_) == VoiceState::kStopped) {
    voice_ = {};
    // The pause belonged to the voice that ended; a flag left set would make the next Pause()
    // return early.
    paused_ = false;
  }
}

bool AudioSource::Sync(const std::optional<ListenerPose>& listener) {
  if (module_ == nullptr) return tracked_ = false;
  Prune();
  const bool alive = voice_.Issued() || !oneShots_.empty();
  if (alive) {
    const Params p = Current(listener);
    if (p != pushed_) Push(p);
  }
  playingReport_ = isPlaying();
  // Matches the returned value, so the first voice started after this turns false registers the
  // source again.
  tracked_ = alive;
  return alive;
}

// --- lifecycle
// -------------------------------------------------------------------------------------------------

void AudioSource::OnCreate() {
  Service();
  resolvedClip();
}

void AudioSource::OnActivate() {
  // The empty check spares a source without a clip the warning that Play would log.
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDeactivate() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
  if (tracked_ && module_ != nullptr) module_->Forget(*this);
  // Cleared so that the destructor does not call Forget a second time.
  tracked_ = false;
}

LONGSHOT_REGISTER(AudioSource);

}  // namespace audio
