#pragma once
// A sound: mono float samples at a fixed rate, as synthesized by the ClipLibrary or built by a test.
//
// Contract: a Clip is plain data. Voices of the Mixer point at a Clip while they play, so a Clip that
// is playing must outlive its voices (the ClipLibrary lives as long as the audio system does).
// A library clip knows its length before its samples are made (`declaredFrames`): until then it plays
// as silence for exactly that length, so headless runs, which hear nothing, never make them.
#include <cstddef>
#include <string>
#include <vector>

namespace audio {

struct Clip {
  static constexpr int kDefaultSampleRate = 48000;

  std::string name;
  int sampleRate = kDefaultSampleRate;
  std::vector<float> samples;      // mono, nominally within [-1, 1]
  std::size_t declaredFrames = 0;  // the length while `samples` is not made yet

  std::size_t Frames() const { return samples.empty() ? declaredFrames : samples.size(); }
  // Length in seconds: frames ÷ rate (0 for an empty clip or a non-positive rate).
  double Length() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
  bool Empty() const { return Frames() == 0 || sampleRate <= 0; }
};

}  // namespace audio
