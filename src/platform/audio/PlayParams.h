#pragma once
// What a voice plays and how; the safe defaults play a clip once, centred, at full volume, now.
#include "platform/audio/Bus.h"
#include "platform/audio/Clip.h"

#include <optional>

namespace audio {

struct PlayParams {
  const Clip* clip = nullptr;  // must outlive the voice
  float volume = 1.0f;         // linear gain, ≥ 0 (negative or non-finite values play silent)
  // Playback rate: 2 plays an octave up in half the time; a negative rate plays backwards from the end;
  // 0 holds the voice (it stays playing, silent, and does not advance). Clamped to ±Mixer::kMaxPitch.
  float pitch = 1.0f;
  float pan = 0.0f;          // -1 left … 1 right, constant power; clamped
  float spatialGain = 1.0f;  // distance attenuation, computed by the caller, ≥ 0
  bool loop = false;
  Bus bus = Bus::kEffects;
  // Audio-clock time to start at; none, a past time or a non-finite time start at once.
  std::optional<double> startTime{};
};

}  // namespace audio
