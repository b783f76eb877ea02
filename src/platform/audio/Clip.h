#pragma once
// A sound: mono float samples at a fixed rate, as synthesized by the ClipLibrary or built by a test.
//
// Contract: a Clip is plain data. Voices of the Mixer point at a Clip while they play, so a Clip that
// is playing must outlive its voices (the ClipLibrary lives as long as the audio system does).
#include <string>
#include <vector>

namespace audio {

struct Clip {
  static constexpr int kDefaultSampleRate = 48000;

  std::string name;
  int sampleRate = kDefaultSampleRate;
  std::vector<float> samples;  // mono, nominally within [-1, 1]

  // Length in seconds: frames ÷ rate (0 for an empty clip or a non-positive rate).
  double Length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
  bool Empty() const { return samples.empty() || sampleRate <= 0; }
};

}  // namespace audio
