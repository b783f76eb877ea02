/*
 * Tests the audio module's clock, its mixing buses, its clip name suggestions and its choice of
 * listener. Time moves through engine frames, while the mixing test renders into a buffer and
 * measures the peak there instead of relying on a device. The tone clip and the engine belong to
 * the fixture, which gives each test a fresh engine.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace audio {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class AudioModuleTest : public ::testing::Test {
 protected:
  // A quarter second of constant 0.5, which gives a steady level to measure. It is declared before
  // eng so that it is destroyed after the engine, whose sources and voices may still point to it.
  const Clip tone = [] {
    Clip clip;
    clip.name = "dc";
    clip.samples.assign(Clip::kDefaultSampleRate / 4, 0.5f);
    return clip;
  }();
  engine::Engine eng;
  // Taken from eng, so it has to be declared after it.
  AudioModule& audio = eng.Get<AudioModule>();
};

TEST_F(AudioModuleTest, ClockFollowsUnscaledFrameTimeUntilFrozen) {
  EXPECT_EQ(audio.dspTime(), 0.0);
  eng.SetTimeScale(0.0f);
  for (int i = 0; i < 30; ++i)
    eng.Frame(kDt);
  // 30 frames of 1/60 s make 0.5 s, although the time scale is 0.
  EXPECT_NEAR(audio.dspTime(), 0.5, 1e-6) << "a paused game does not stop the audio clock";
  EXPECT_NEAR(audio.dspTime(), eng.time().unscaledTime, 1e-9) << "advanced before the frame's ticks";
  audio.FreezeClock(true);
  eng.SetTimeScale(1.0f);
  for (int i = 0; i < 30; ++i)
    eng.Frame(kDt);
  EXPECT_NEAR(audio.dspTime(), 0.5, 1e-6);
  audio.FreezeClock(false);
  eng.Frame(kDt);
  EXPECT_NEAR(audio.dspTime(), 0.5 + kDt, 1e-6);
}

// Rendered output, so the routing is heard rather than inferred: each source on its bus, under the
// switches the settings screens drive.
TEST_F(AudioModuleTest, MusicAndEffectsBusesFollowTheirSwitches) {
  struct Case {
    bool isMusic;
    float music, effects;
    bool muted;
    bool audible;
  };
  const Case cases[] = {
      {true, 1, 1, false, true},  {true, 0, 1, false, false},  {true, 1, 0, false, true},
      {false, 0, 1, false, true}, {false, 1, 0, false, false}, {true, 1, 1, true, false},
      {false, 1, 1, true, false},
  };
  auto* object = eng.CreateObject("Speaker");
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(&tone);
  std::vector<float> out(2 * 512);
  for (const Case& c : cases) {
    audio.SetMusicVolume(c.music);
    audio.SetEffectsVolume(c.effects);
    audio.SetMuted(c.muted);
    source->isMusic = c.isMusic;
    source->Play();
    audio.Mix(out.data(), 512);
    // Past the fade of the voice the Play replaced.
    float peak = 0;
    // A frame is two samples, hence the factor 2. What remains of the replaced voice's fade could
    // otherwise make a muted case look audible.
    for (std::size_t i = 2 * Mixer::kRampFrames; i < out.size(); ++i)
      peak = std::max(peak, std::abs(out[i]));
    // 0.1 lies well between silence and the level of a clip at 0.5.
    EXPECT_EQ(peak > 0.1f, c.audible) << "music " << c.isMusic << " (music " << c.music << ", effects "
                                      << c.effects << ", muted " << c.muted << "): peak " << peak;
  }
}

TEST_F(AudioModuleTest, CloseClipNamesCatchTyposAndMissingPrefixes) {
  struct Case {
    const char* name;
    const char* first;  // nullptr: nothing close
  };
  for (const Case& c : {Case{"shot_snipr", "shot_sniper"}, Case{"sniper", "shot_sniper"},
                        Case{"Reload", "reload"}, Case{"musicloop", "music_loop"}, Case{"xyzzy", nullptr}}) {
    const std::vector<std::string_view> close = audio.CloseClipNames(c.name);
    if (c.first == nullptr) {
      EXPECT_TRUE(close.empty()) << c.name << " -> " << (close.empty() ? "" : close.front());
    } else {
      ASSERT_FALSE(close.empty()) << c.name;
      EXPECT_EQ(close.front(), c.first) << c.name;
      EXPECT_LE(close.size(), 3u);
    }
  }
}

TEST_F(AudioModuleTest, ListenerIsTheFirstActiveOneElseTheMainCamera) {
  const std::uint64_t mark = engine::Log::Mark();
  EXPECT_FALSE(audio.Listener().has_value());
  // Asked twice on purpose: the second call must not log again.
  audio.Listener();
  EXPECT_EQ(engine::Log::LinesSince(mark).size(), 1u) << "the missing listener is reported once";

  auto* camera = eng.CreateObject("Camera");
  camera->SetTag("MainCamera");
  camera->transform().localPosition = {0, 0, -5};
  ASSERT_TRUE(audio.Listener().has_value());
  EXPECT_EQ(audio.Listener()->position.z, -5.0f);

  auto* first = eng.CreateObject("First");
  first->transform().localPosition = {1, 0, 0};
  first->AddComponent<AudioListener>();
  auto* second = eng.CreateObject("Second");
  second->transform().localPosition = {2, 0, 0};
  second->AddComponent<AudioListener>();
  EXPECT_EQ(audio.Listener()->position.x, 1.0f);
  EXPECT_FALSE(engine::Log::LinesSince(mark).back().find("two AudioListeners") == std::string::npos);
  // First is now inactive, so the choice moves to the second; once that is destroyed no active
  // listener is left and the tagged camera serves again, until it is inactive too.
  first->SetActive(false);
  EXPECT_EQ(audio.Listener()->position.x, 2.0f);
  eng.Destroy(second);
  EXPECT_EQ(audio.Listener()->position.z, -5.0f) << "back to the main camera";
  camera->SetActive(false);
  EXPECT_FALSE(audio.Listener().has_value());
}

}  // namespace
}  // namespace audio
