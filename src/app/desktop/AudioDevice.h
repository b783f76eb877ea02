#pragma once
// The sound card: an SDL audio device that pulls stereo float blocks from the engine's mixer
// (audio::AudioModule::Mix) on SDL's audio thread, which also puts the audio clock in sample mode.
//
// When no device opens (no sound card, no sound server) the game runs silent and the log says why once;
// the audio clock then keeps advancing with frame time, as headless. The device is closed (and its thread
// joined) when this object is destroyed: destroy it before the engine.
namespace audio {
class AudioModule;
}

namespace desktop {

class AudioDevice {
 public:
  explicit AudioDevice(audio::AudioModule& module);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open() const { return device_ != 0; }

 private:
  unsigned device_ = 0;  // SDL_AudioDeviceID
  bool subsystem_ = false;
};

}  // namespace desktop
