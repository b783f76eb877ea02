#pragma once

namespace audio {

// What a voice handle refers to now, on the audio clock.
enum class VoiceState {
  kStopped,    // never issued, stopped, finished, or the handle is stale
  kScheduled,  // booked for a later audio-clock time; silent and not yet playing
  kPlaying,    // started and not yet past its end (a looping voice or one at pitch 0 has no end)
};

}  // namespace audio
