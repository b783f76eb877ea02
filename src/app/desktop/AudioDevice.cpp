#include "app/desktop/AudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioModule.h"
#include "platform/engine/Log.h"

namespace desktop {

namespace {
void Pull(void* userdata, Uint8* stream, int bytes) {
  auto* module = static_cast<audio::AudioModule*>(userdata);
  module->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

AudioDevice::AudioDevice(audio::AudioModule& module) {
  module.SetSynthesis(false);  // until a device hears the clips
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                         "); the game plays silent");
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = module.mixer().SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 11 ms at 48 kHz: short enough for a gunshot to follow the trigger
  want.callback = Pull;
  want.userdata = &module;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to the device's own format, so the mixer's rate holds.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    engine::Log::Warning(std::string("audio: cannot open a sound device (") + SDL_GetError() +
                         "); the game plays silent");
    return;
  }
  module.SetSynthesis(true);  // a device hears the clips: make them as they are first played
  engine::Log::Info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + " device at " +
                    std::to_string(want.freq) + " Hz, stereo");
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace desktop
