#pragma once
// The engine's audio service: the clip library, the mixer and its audio clock, the listener, and the
// per-frame upkeep of the audio sources. Game code reaches it with engine.Get<audio::AudioModule>().
//
// Frame phases:
// - OnInput (first in the frame): the clock advances by the frame's unscaled time (Time::unscaledDeltaTime,
//   so slow motion and a time scale of 0 do not slow it), then the slots of voices that ended are freed.
//   Advancing first means that during the frame's ticks dspTime() already includes this frame, exactly as
//   Time::unscaledTime does; a shot booked "one fire interval from now" in a Tick is booked from the
//   frame's own time. While the clock is frozen, or once a device drives it (sample mode), nothing
//   advances here.
// - OnLateFrame (after every LateTick, so objects are where the frame left them): every source that has
//   voices pushes its current fields (volume, mute, pitch, pan, loop) and, for 3D sources, the gain and
//   pan from the listener's placement; sources whose voices all ended are dropped from the list.
//
// Headless (tests, scenarios, autoplay) nothing renders; every "is playing" answer is computed from the
// clock. The desktop front end opens its device at mixer().SampleRate(), stereo float, and calls Mix()
// from the device callback: the clock then follows the rendered sample count (see AudioClock).
//
// The listener is the first AudioListener that became active and is still active and enabled; without
// one, the active object tagged "MainCamera"; without either, 3D sources play as 2D ones (logged once).
//
// Threading: everything here is main-thread only, except Mix(), which the device thread calls; the front
// end closes its device before the engine is destroyed.
#include "platform/audio/AudioClock.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ListenerPose.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Module.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

class AudioListener;
class AudioSource;

class AudioModule : public engine::Module {
 public:
  explicit AudioModule(engine::Engine& engine);
  ~AudioModule() override;
  AudioModule(const AudioModule&) = delete;
  AudioModule& operator=(const AudioModule&) = delete;

  // Every sound of the game, listed on the first call in the process and shared by every engine after
  // it (voices may point at the clips for the process's life).
  static const ClipLibrary& SharedLibrary();
  // Whether clips are synthesized when first played. Only a device hears them: the window turns this on
  // when it opens one. Off (headless), a clip plays as silence of its exact length, so every "is playing"
  // answer is the same as with its samples.
  void SetSynthesis(bool on) { synthesis_ = on; }
  bool synthesis() const { return synthesis_; }
  // Makes the clip's samples, when synthesis is on and they are not made yet (sources call it before
  // each play; the first play of a clip pays for its synthesis).
  void Prepare(const Clip& clip) const {
    if (synthesis_) library_.Make(clip);
  }
  const ClipLibrary& library() const { return library_; }
  // The clip of that exact name, or null.
  const Clip* FindClip(std::string_view name) const { return library_.Find(name); }
  // Up to three clip names close to `name` (typos, a missing prefix such as "sniper" for "shot_sniper"),
  // closest first; empty when nothing is close.
  std::vector<std::string_view> CloseClipNames(std::string_view name) const;

  Mixer& mixer() { return mixer_; }
  const Mixer& mixer() const { return mixer_; }
  AudioClock& clock() { return mixer_.Clock(); }
  // The audio clock in seconds: the time on which sounds are booked (AudioSource::PlayScheduled).
  double dspTime() const { return mixer_.Clock().Now(); }
  // A frozen clock holds dspTime() (and so every source's playing state); game code that sees the clock
  // stand still paces itself on game time instead.
  void FreezeClock(bool frozen) { mixer_.Clock().Freeze(frozen); }
  bool clockFrozen() const { return mixer_.Clock().Frozen(); }

  // --- settings (linear gains clamped to [0, 1]) -------------------------------------------------------
  // Mute silences everything without stopping time: sounds go on and end as if heard.
  void SetMuted(bool muted) { mixer_.SetMuted(muted); }
  bool muted() const { return mixer_.Muted(); }
  void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }
  float masterVolume() const { return mixer_.MasterVolume(); }
  // Sources with isMusic false.
  void SetEffectsVolume(float volume) { mixer_.SetBusVolume(Bus::kEffects, volume); }
  float effectsVolume() const { return mixer_.BusVolume(Bus::kEffects); }
  // Sources with isMusic true.
  void SetMusicVolume(float volume) { mixer_.SetBusVolume(Bus::kMusic, volume); }
  float musicVolume() const { return mixer_.BusVolume(Bus::kMusic); }

  // The device callback (any thread): renders `frames` frames of interleaved stereo float.
  void Mix(float* interleavedStereo, int frames) { mixer_.Mix(interleavedStereo, frames); }

  // Where the scene is heard from now (see the header note), or none.
  std::optional<ListenerPose> Listener();

  void OnInput() override;
  void OnLateFrame() override;

  // --- used by AudioSource and AudioListener -------------------------------------------------------------
  // A source with voices joins the per-frame upkeep; it leaves on its own (Forget) or when its voices end.
  void Track(AudioSource& source);
  void Forget(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

 private:
  engine::Engine& engine_;
  const ClipLibrary& library_;
  Mixer mixer_;
  std::vector<AudioSource*> tracked_;
  std::vector<AudioListener*> listeners_;  // active and enabled, in activation order
  engine::Ref<engine::GameObject> mainCamera_;
  bool reportedNoListener_ = false;
  bool synthesis_ = false;
};

}  // namespace audio
