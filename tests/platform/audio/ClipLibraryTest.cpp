#include "platform/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace audio {
namespace {

const ClipLibrary& Library() {
  static const ClipLibrary library;
  library.MakeAll();
  return library;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float x : samples)
    peak = std::max(peak, std::abs(x));
  return peak;
}

double Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float x : samples)
    sum += static_cast<double>(x) * x;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

bool Loops(std::string_view name) {
  return name == "music_loop" || name == "alarm";
}

TEST(ClipLibraryTest, HoldsEveryNamedSoundAudibleAndBounded) {
  const ClipLibrary& library = Library();
  ASSERT_EQ(library.Names().size(), ClipLibrary::kNames.size());
  std::set<std::string_view> unique(library.Names().begin(), library.Names().end());
  EXPECT_EQ(unique.size(), library.Names().size());
  for (std::string_view name : library.Names()) {
    SCOPED_TRACE(std::string(name));
    const Clip* clip = library.Find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 48000);
    EXPECT_GT(clip->Length(), 0.02);
    EXPECT_LT(clip->Length(), 10.0);
    const float peak = Peak(clip->samples);
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(Rms(clip->samples), 0.01);
    for (float x : clip->samples)
      ASSERT_TRUE(std::isfinite(x));
    if (!Loops(name)) {
      // One-shots begin and end at silence, so starting or cutting them does not click.
      EXPECT_LT(std::abs(clip->samples.front()), 0.05f);
      EXPECT_LT(std::abs(clip->samples.back()), 1e-3f);
    }
  }
  EXPECT_EQ(library.Find("shot_laser"), nullptr);
  EXPECT_EQ(library.Find(""), nullptr);
}

// Sources answer "is playing" from the declared length before (or without) synthesis: what synthesis
// makes must be exactly that long.
TEST(ClipLibraryTest, DeclaredLengthsAreWhatSynthesisMakes) {
  const ClipLibrary fresh;
  for (std::size_t i = 0; i < ClipLibrary::kNames.size(); ++i) {
    const Clip& clip = fresh.Clips()[i];
    SCOPED_TRACE(clip.name);
    EXPECT_FALSE(fresh.Made(clip));
    EXPECT_TRUE(clip.samples.empty());
    EXPECT_EQ(clip.Frames(), ClipLibrary::kFrames[i]);
  }
  fresh.MakeAll();
  for (std::size_t i = 0; i < ClipLibrary::kNames.size(); ++i) {
    const Clip& clip = fresh.Clips()[i];
    EXPECT_TRUE(fresh.Made(clip)) << clip.name;
    EXPECT_EQ(clip.samples.size(), ClipLibrary::kFrames[i]) << clip.name;
  }
}

TEST(ClipLibraryTest, LoopsHaveNoSeam) {
  for (std::string_view name : {"music_loop", "alarm"}) {
    const Clip* clip = Library().Find(name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->samples;
    double meanStep = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i)
      meanStep += std::abs(s[i] - s[i - 1]);
    meanStep /= static_cast<double>(s.size() - 1);
    // Played in a loop the seam is one more step; it must look like any other.
    EXPECT_LE(std::abs(s.front() - s.back()), 4.0 * meanStep) << name;
  }
}

TEST(ClipLibraryTest, SynthesisIsDeterministic) {
  const ClipLibrary again;
  again.MakeAll();
  ASSERT_EQ(again.Clips().size(), Library().Clips().size());
  for (std::size_t i = 0; i < again.Clips().size(); ++i) {
    EXPECT_EQ(again.Clips()[i].samples, Library().Clips()[i].samples) << again.Clips()[i].name;
  }
}

// Coarse checks that a sound is what its name says.
TEST(ClipLibraryTest, SoundsHaveTheirCharacter) {
  // The beep is a 1 kHz tone: about 2000 zero crossings a second.
  const Clip& beep = *Library().Find("beep");
  int crossings = 0;
  for (std::size_t i = 1; i < beep.samples.size(); ++i) {
    crossings += (beep.samples[i - 1] < 0.0f) != (beep.samples[i] < 0.0f) ? 1 : 0;
  }
  EXPECT_NEAR(crossings / beep.Length(), 2000.0, 150.0);

  // Gunshots and the explosion hit at once: their peak lies in the first 20 ms, and they are louder
  // than the interface sounds.
  for (std::string_view name : {"shot_sniper", "shot_marksman", "shot_rifle", "shot_smg", "shot_shotgun",
                                "shot_heavy", "shot_silenced", "explosion"}) {
    const Clip& clip = *Library().Find(name);
    const auto peakAt = std::max_element(clip.samples.begin(), clip.samples.end(),
                                         [](float a, float b) { return std::abs(a) < std::abs(b); }) -
                        clip.samples.begin();
    EXPECT_LT(peakAt, 48000 / 50) << name;
  }
  EXPECT_GT(Peak(Library().Find("shot_sniper")->samples), Peak(Library().Find("shot_silenced")->samples));
  EXPECT_GT(Library().Find("shot_sniper")->Length(), Library().Find("shot_smg")->Length());
}

}  // namespace
}  // namespace audio
