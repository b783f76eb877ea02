#pragma once
// A sound emitter on a scene object: plays clips of the AudioModule's library through its mixer.
//
// Fields (set in content, by scenarios' `set` and by code; every voice of the source follows a change
// from the next OnLateFrame on, and a Play reads them at once):
//   clip          the clip's name in the library. Resolved on creation; an unknown name is logged with
//                 the object's path and the close names, and playing it does nothing.
//   volume        0 … 1 (clamped)
//   pitch         playback rate (see PlayParams): 2 is an octave up and half as long, negative plays
//                 backwards, 0 holds the sound where it is (it stays playing, silent)
//   panStereo     -1 left … 1 right, for the 2D part of the sound
//   spatialBlend  0 plays 2D (volume and panStereo only) … 1 fully 3D: the gain falls with the distance
//                 to the listener (minDistance ÷ distance, 1 within minDistance, held beyond maxDistance)
//                 and the pan follows the side of the listener the source is on. In between, both
//                 gain and pan are blended linearly.
//   minDistance, maxDistance
//   loop          the main voice repeats until stopped (one-shots never loop)
//   playOnAwake   Play() every time the source becomes active and enabled
//   mute          the source's voices go on silently
//   isMusic       routes the source to the music bus (AudioModule::SetMusicVolume); else the effects bus
//   isPlaying     read-only report, refreshed after every frame's late phase and by every call here;
//                 code asks isPlaying() instead.
//
// Voices. Play(), PlayDelayed() and PlayScheduled() start the source's main voice, stopping the one
// before (one-shots go on). PlayOneShot() adds a voice that runs to its end on its own, so rapid shots
// never cut each other off. Stop() ends every voice of the source.
//
// Activity. A source plays only while it is enabled on an object active in the hierarchy: the play calls
// do nothing otherwise (so a click on an object that a sound switch deactivated is not heard), and every
// voice stops when the source is deactivated, disabled or destroyed. Reactivating does not resume;
// playOnAwake plays again.
//
// Time is the audio clock (AudioModule::dspTime()): isPlaying() is true from a voice's start for the
// clip's length ÷ |pitch| of audio time, forever for a looping voice or at pitch 0, and held while the
// clock is frozen.
#include "platform/audio/Clip.h"
#include "platform/audio/ListenerPose.h"
#include "platform/audio/Voice.h"
#include "platform/audio/VoiceState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

#include <optional>
#include <string>
#include <vector>

namespace audio {

class AudioModule;

class AudioSource : public engine::Component {
 public:
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  float panStereo = 0.0f;
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  bool isMusic = false;

  AudioSource();
  ~AudioSource() override;

  // Plays `clip` from its start now on the main voice.
  void Play();
  // Plays the main voice `delay` seconds of audio time from now.
  void PlayDelayed(float delay);
  // Plays the main voice at audio-clock time `audioTime` (AudioModule::dspTime()); a past time plays now.
  // Until then the source is scheduled (state() kScheduled), silent and not yet playing.
  void PlayScheduled(double audioTime);
  // Plays a clip once on a voice of its own at volume × volumeScale, with the source's pitch, pan, spatial
  // settings and bus. A bound call (UI, scenario) must give both arguments.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
  void PlayOneShot(const Clip* oneShotClip, float volumeScale = 1.0f);
  void Stop();
  // Holds the main voice where it is, silent (isPlaying() false) until UnPause(); one-shots go on.
  void Pause();
  void UnPause();

  // Sets `clip` to this clip's name and uses this very clip (also one that is not in the library, which
  // must then outlive the source's voices).
  void SetClip(const Clip* newClip);
  // The clip `clip` names, or null.
  const Clip* resolvedClip();

  // Some voice of the source (the main one or a one-shot) is sounding on the audio clock now.
  bool isPlaying() const;
  // The main voice: stopped, scheduled or playing (a paused voice reads playing).
  VoiceState state() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main voice's clip now; none while it is stopped.
  std::optional<double> time() const;

  // The distance gain and pan of the last Play or late-frame update (1 and panStereo for a 2D source).
  float spatialGain() const { return pushed_.spatialGain; }
  float spatialPan() const { return pushed_.pan; }
  // Gain and pan of a source at `position` heard from `listener`, blended by spatialBlend.
  void Spatialize(const math::Vec3& position, const std::optional<ListenerPose>& listener, float& gain,
                  float& pan) const;

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  // The module's late-frame upkeep: pushes changed fields and placement to the voices, refreshes the
  // isPlaying report, and returns whether any voice is still scheduled or playing.
  bool Sync(const std::optional<ListenerPose>& listener);

  static void Describe(engine::TypeBuilder<AudioSource>& b);

 private:
  struct Params {
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    float spatialGain = 1.0f;
    bool loop = false;
    friend bool operator==(const Params&, const Params&) = default;
  };
  struct OneShot {
    Voice voice;
    float volumeScale = 1.0f;
  };

  AudioModule* Service();
  bool CanPlay() const;
  Params Current(const std::optional<ListenerPose>& listener) const;
  void StartMain(std::optional<double> startTime);
  void StopMain();
  void Push(const Params& params);
  void Prune();
  void ReportUnknownClip(const std::string& name);

  AudioModule* module_ = nullptr;
  const Clip* resolved_ = nullptr;
  std::string resolvedName_;
  // The last unknown name logged ("" for a missing clip), so a retried Play does not flood the log.
  std::optional<std::string> reportedName_;
  Voice voice_;
  std::vector<OneShot> oneShots_;
  Params pushed_;
  bool paused_ = false;
  bool tracked_ = false;
  bool playingReport_ = false;
};

}  // namespace audio
