/*
 * Checks the mixer by exact numbers. Most cases play a clip of constant value, so a rendered
 * sample is the product of the voice's gains, and the place and count of nonzero frames give its
 * start and length. Voices are driven in two ways: headless, where a case advances the mixer's
 * clock by hand and sometimes calls Update, and mixing, where Mix renders interleaved stereo and
 * carries the clock forward itself. Each case builds its own mixers, so no voice, volume or clock
 * reading carries over to another.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace audio {
namespace {

constexpr int kRate = 48000;

// A clip of constant 1.0: every rendered frame shows the voice's gains directly.
Clip DcClip(double seconds, float value = 1.0f) {
  Clip clip;
  clip.name = "dc";
  // Rounds instead of truncating, because a product such as 0.05 * 48000 may land just under a
  // whole number; the clip is then exactly 2400 samples, which the frame counts below rely on.
  clip.samples.assign(static_cast<std::size_t>(std::llround(seconds * kRate)), value);
  return clip;
}

// Renders `frames` frames in blocks of `block`, returning interleaved stereo.
std::vector<float> Render(Mixer& mixer, int frames, int block = 256) {
  std::vector<float> out(2 * static_cast<std::size_t>(frames));
  // The last block is cut to what remains: 24000 frames in blocks of 333 make 72 full blocks and
  // one of 24.
  for (int at = 0; at < frames; at += block)
    mixer.Mix(out.data() + 2 * at, std::min(block, frames - at));
  return out;
}

// Index of the first frame with sound in either channel, or -1 for pure silence. Both channels are
// looked at because a hard pan leaves one of them at zero.
int FirstSounding(const std::vector<float>& stereo) {
  for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
    if (stereo[2 * i] != 0.0f || stereo[2 * i + 1] != 0.0f) return static_cast<int>(i);
  }
  return -1;
}

// Counts frames, not samples, and compares with exact zero, so even the faintest step of a fade
// counts as sounding.
int CountSounding(const std::vector<float>& stereo) {
  int count = 0;
  for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
    count += stereo[2 * i] != 0.0f || stereo[2 * i + 1] != 0.0f ? 1 : 0;
  }
  return count;
}

TEST(MixerTest, ScheduledVoiceStartsAtItsSampleWhenMixing) {
  const Clip clip = DcClip(0.05);
  // The start times fall between samples or away from block edges: 0.0123456 s is 592.59 frames
  // and must sound at 593, which is inside the second block of 333, while 0.0200104 s is 960.4992
  // and rounds down to 960.
  for (double start : {0.0, 0.0123456, 0.0200104, 0.04999, 0.3}) {
    Mixer mixer;
    const Voice voice = mixer.Play({.clip = &clip, .startTime = start});
    ASSERT_TRUE(voice.Issued());
    // Half a second is 24000 frames, enough for the latest start, 14400, plus the whole 2400-frame
    // clip, so the count below is never cut short.
    const std::vector<float> out = Render(mixer, kRate / 2, 333);
    EXPECT_EQ(FirstSounding(out), std::llround(start * kRate)) << "start " << start;
    EXPECT_EQ(CountSounding(out), static_cast<int>(clip.samples.size())) << "start " << start;
  }
}

TEST(MixerTest, ScheduledVoiceIsNotPlayingBeforeItsTimeHeadless) {
  const Clip clip = DcClip(0.2);
  Mixer mixer;
  mixer.Clock().Advance(1.0);
  const Voice voice = mixer.Play({.clip = &clip, .startTime = 1.5});
  EXPECT_EQ(mixer.State(voice), VoiceState::kScheduled);
  // The clock reads 1.49, then 1.51, then 1.71, on either side of the start at 1.5 and past the
  // end at 1.7. Nothing is mixed or updated here, so the voice's state has to follow from the
  // clock alone.
  mixer.Clock().Advance(0.49);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  mixer.Clock().Advance(0.02);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.Clock().Advance(0.2);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  // A time already past starts at once.
  const Voice late = mixer.Play({.clip = &clip, .startTime = 0.5});
  EXPECT_TRUE(mixer.IsPlaying(late));
}

// A voice plays for length ÷ |pitch|, on the clock headless and in rendered frames when mixing.
TEST(MixerTest, PlayingLastsLengthOverPitch) {
  const Clip clip = DcClip(0.1);
  for (float pitch : {1.0f, 2.0f, 0.5f, 0.75f, -1.0f, -2.0f}) {
    // The sign of the pitch only sets the direction, so -2 lasts as long as 2.
    const double duration = clip.Length() / std::abs(pitch);
    {
      Mixer headless;
      const Voice voice = headless.Play({.clip = &clip, .pitch = pitch});
      headless.Clock().Advance(duration - 1e-4);
      EXPECT_TRUE(headless.IsPlaying(voice)) << "pitch " << pitch;
      headless.Clock().Advance(2e-4);
      EXPECT_FALSE(headless.IsPlaying(voice)) << "pitch " << pitch;
    }
    {
      Mixer mixing;
      const Voice voice = mixing.Play({.clip = &clip, .pitch = pitch});
      // The 4800-sample clip takes 6400 frames at pitch 0.75 and 2400 at pitch 2. Taking off 1e-9
      // before ceil keeps a rounding error just above a whole number from adding a frame.
      const int expected = static_cast<int>(std::ceil(duration * kRate - 1e-9));
      // Stops 8 frames before the expected end to see the voice still playing; the rest is
      // rendered afterwards and appended, so that the count covers the whole voice.
      std::vector<float> out = Render(mixing, expected - 8, 64);
      EXPECT_TRUE(mixing.IsPlaying(voice)) << "pitch " << pitch;
      const std::vector<float> rest = Render(mixing, kRate / 4, 64);
      out.insert(out.end(), rest.begin(), rest.end());
      EXPECT_FALSE(mixing.IsPlaying(voice)) << "pitch " << pitch;
      EXPECT_NEAR(CountSounding(out), expected, 1) << "pitch " << pitch;
    }
  }
}

// The samples rise from 0.005 to 0.5, so each value tells which sample was read. Full right pan
// gives the right channel, at the odd indices, a gain of 1, and the values arrive unscaled.
TEST(MixerTest, BackwardPlayReadsTheClipFromItsEnd) {
  Clip ramp;
  for (int i = 0; i < 100; ++i)
    ramp.samples.push_back(static_cast<float>(i + 1) / 200.0f);
  Mixer mixer;
  mixer.Play({.clip = &ramp, .pitch = -1.0f, .pan = 1.0f});
  const std::vector<float> out = Render(mixer, 128);
  EXPECT_NEAR(out[1], 0.5f, 1e-6f);             // first frame: the clip's last sample
  EXPECT_NEAR(out[2 * 99 + 1], 0.005f, 1e-6f);  // hundredth frame: its first
  EXPECT_EQ(out[2 * 100 + 1], 0.0f);
}

TEST(MixerTest, PitchZeroHoldsTheVoice) {
  const Clip clip = DcClip(0.1);
  Mixer headless;
  const Voice held = headless.Play({.clip = &clip, .pitch = 0.0f});
  headless.Clock().Advance(30.0);
  headless.Update(headless.Clock().Now());
  EXPECT_TRUE(headless.IsPlaying(held));
  // The fallback of -1 makes a missing clip time fail the comparison instead of passing as zero.
  EXPECT_DOUBLE_EQ(headless.ClipTime(held).value_or(-1), 0.0);
  headless.SetPitch(held, 1.0f);  // resumes from where it held
  // 0.099 s and then 0.101 s after the resume lie on either side of the 0.1 s length, so none of
  // the 30 held seconds may count as played.
  headless.Clock().Advance(0.099);
  EXPECT_TRUE(headless.IsPlaying(held));
  headless.Clock().Advance(0.002);
  EXPECT_FALSE(headless.IsPlaying(held));

  Mixer mixing;
  const Voice voice = mixing.Play({.clip = &clip, .pitch = 0.0f});
  const std::vector<float> out = Render(mixing, kRate);
  EXPECT_EQ(CountSounding(out), 0);  // held voices are silent
  EXPECT_TRUE(mixing.IsPlaying(voice));
}

TEST(MixerTest, LoopingVoicePlaysUntilStopped) {
  const Clip clip = DcClip(0.01);
  Mixer headless;
  const Voice loop = headless.Play({.clip = &clip, .loop = true});
  headless.Clock().Advance(100.0);
  headless.Update(headless.Clock().Now());
  EXPECT_TRUE(headless.IsPlaying(loop));
  headless.SetLoop(loop, false);  // finishes the current pass
  // At most one pass of 0.01 s is left when looping ends, so 0.0101 s is enough wherever in the
  // pass the voice stood.
  headless.Clock().Advance(0.0101);
  EXPECT_FALSE(headless.IsPlaying(loop));

  Mixer mixing;
  const Voice voice = mixing.Play({.clip = &clip, .loop = true});
  // The clip is 480 samples long, so 5000 frames cross the seam ten times, and the blocks of 100
  // put seams inside blocks as well as on their edges.
  const std::vector<float> out = Render(mixing, 5000, 100);
  EXPECT_EQ(CountSounding(out), 5000);  // no gap at the seam
  EXPECT_TRUE(mixing.IsPlaying(voice));
}

TEST(MixerTest, StopSilencesAndLeavesTheHandleHarmless) {
  const Clip clip = DcClip(1.0, 0.5f);
  Mixer mixer({.sampleRate = kRate, .voiceCapacity = 1});
  const Voice first = mixer.Play({.clip = &clip, .loop = true});
  // Lets the voice sound before it is stopped, so that there is a level to fade from.
  Render(mixer, 512);
  mixer.Stop(first);
  // The handle reports stopped at once, although the fade has yet to be rendered.
  EXPECT_FALSE(mixer.IsPlaying(first));
  const std::vector<float> fade = Render(mixer, 512);
  EXPECT_GT(FirstSounding(fade), -1);  // a short fade, not a cut
  EXPECT_LE(CountSounding(fade), Mixer::kRampFrames);

  // The one slot is reused; the stale handle must not reach the new voice.
  const Voice second = mixer.Play({.clip = &clip, .pan = 1.0f});
  ASSERT_TRUE(second.Issued());
  EXPECT_NE(first, second);
  mixer.SetVolume(first, 0.0f);
  mixer.SetPitch(first, 0.0f);
  mixer.Stop(first);
  EXPECT_TRUE(mixer.IsPlaying(second));
  // Index 1 is the right channel of the very first frame: the new voice starts at its full 0.5
  // with no ramp in, and the volume and pitch set through the old handle have not touched it.
  EXPECT_FLOAT_EQ(Render(mixer, 16)[1], 0.5f);
  EXPECT_FALSE(mixer.IsPlaying(Voice{}));
}

TEST(MixerTest, OneShotsFreeThemselvesAndGiveWayWhenThePoolIsFull) {
  const Clip shortClip = DcClip(0.05);
  const Clip longClip = DcClip(10.0);
  Mixer mixer({.sampleRate = kRate, .voiceCapacity = 2});
  mixer.PlayOneShot({.clip = &shortClip}, 0.5f);
  EXPECT_EQ(mixer.ActiveVoices(), 1);
  mixer.Clock().Advance(0.06);
  // Headless, the ended one-shot's slot is given back by the time Update has run; the mixing half
  // below reaches zero active voices without calling it.
  mixer.Update(mixer.Clock().Now());
  EXPECT_EQ(mixer.ActiveVoices(), 0);

  // A full pool: the oldest one-shot yields; looping voices are never taken.
  const Voice loop = mixer.Play({.clip = &longClip, .loop = true});
  const Voice oldShot = mixer.PlayOneShot({.clip = &longClip});
  const Voice newVoice = mixer.Play({.clip = &longClip});
  EXPECT_TRUE(newVoice.Issued());
  EXPECT_FALSE(mixer.IsPlaying(oldShot));
  EXPECT_TRUE(mixer.IsPlaying(loop));
  // The pool now holds the loop and a voice from Play. Neither is a one-shot, so neither yields,
  // and the caller gets a handle that was not issued.
  EXPECT_FALSE(mixer.Play({.clip = &longClip}).Issued());  // nothing left to take
  EXPECT_FALSE(mixer.PlayOneShot({.clip = nullptr}).Issued());

  // The volume scale multiplies the voice's volume; when mixing a one-shot frees its slot at its end.
  Mixer mixing;
  mixing.PlayOneShot({.clip = &shortClip, .volume = 0.8f, .pan = 1.0f}, 0.5f);
  const std::vector<float> out = Render(mixing, kRate / 10);
  EXPECT_FLOAT_EQ(out[1], 0.4f);
  EXPECT_EQ(mixing.ActiveVoices(), 0);
}

TEST(MixerTest, PanAndVolumesSetTheChannelGains) {
  const Clip clip = DcClip(0.1, 0.5f);
  struct Case {
    float pan, volume, spatialGain, master, bus;
    Bus busId;
  };
  for (const Case& c : {Case{-1, 1, 1, 1, 1, Bus::kEffects}, Case{1, 0.5f, 1, 1, 1, Bus::kEffects},
                        Case{0, 1, 0.25f, 1, 1, Bus::kEffects}, Case{0.5f, 0.8f, 1, 0.5f, 1, Bus::kEffects},
                        Case{0, 1, 1, 1, 0.3f, Bus::kMusic}, Case{0, 1, 1, 1, 0.0f, Bus::kEffects}}) {
    Mixer mixer;
    mixer.SetMasterVolume(c.master);
    mixer.SetBusVolume(c.busId, c.bus);
    // Set to 0.1 so that a voice scaled by the wrong bus would miss the expected gain.
    mixer.SetBusVolume(c.busId == Bus::kMusic ? Bus::kEffects : Bus::kMusic, 0.1f);  // the other bus
    mixer.Play(
        {.clip = &clip, .volume = c.volume, .pan = c.pan, .spatialGain = c.spatialGain, .bus = c.busId});
    const std::vector<float> out = Render(mixer, 8);
    const float gain = 0.5f * c.volume * c.spatialGain * c.master * c.bus;
    const float angle = (c.pan + 1.0f) * 0.78539816f;
    EXPECT_NEAR(out[0], gain * std::cos(angle), 1e-5f) << "pan " << c.pan;
    EXPECT_NEAR(out[1], gain * std::sin(angle), 1e-5f) << "pan " << c.pan;
  }
}

TEST(MixerTest, VolumeChangesRampWithoutAJump) {
  const Clip clip = DcClip(1.0);
  Mixer mixer;
  const Voice voice = mixer.Play({.clip = &clip, .pan = -1.0f});
  Render(mixer, 256);
  mixer.SetVolume(voice, 0.0f);
  const std::vector<float> out = Render(mixer, 256);
  // A straight ramp from 1 to 0 steps by 1 / kRampFrames; the factor 1.5 leaves some room but
  // still fails a jump. The last frame must be exactly zero, so the ramp has to finish within
  // these 256 frames.
  for (int i = 1; i < 256; ++i)
    EXPECT_LE(std::abs(out[2 * i] - out[2 * (i - 1)]), 1.5f / Mixer::kRampFrames);
  EXPECT_EQ(out[2 * 255], 0.0f);
}

TEST(MixerTest, MuteSilencesWithoutStoppingTime) {
  const Clip clip = DcClip(0.1);
  Mixer mixer;
  mixer.SetMuted(true);
  const Voice voice = mixer.Play({.clip = &clip});
  // Renders 2400 of the clip's 4800 frames, so the voice is halfway through; the next 4800 take it
  // past its end.
  const std::vector<float> muted = Render(mixer, kRate / 20);
  EXPECT_EQ(CountSounding(muted), 0);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  Render(mixer, kRate / 10);
  EXPECT_FALSE(mixer.IsPlaying(voice));  // it ran its course unheard

  mixer.SetMuted(false);
  mixer.Play({.clip = &clip});
  EXPECT_EQ(CountSounding(Render(mixer, 64)), 64);
}

TEST(MixerTest, ClockAdvancesFreezesAndFollowsTheSamples) {
  AudioClock clock;
  clock.Advance(0.25);
  // Negative and NaN steps leave the time as it was, so the clock cannot run backwards or become
  // NaN.
  clock.Advance(-1.0);
  clock.Advance(std::nan(""));
  EXPECT_DOUBLE_EQ(clock.Now(), 0.25);
  clock.Freeze(true);
  clock.Advance(1.0);
  EXPECT_DOUBLE_EQ(clock.Now(), 0.25);
  clock.Freeze(false);
  // 96000 samples at 48000 a second set the clock to 2.0. From here Advance has no effect, and
  // once frozen the clock also ignores the sample count that would make it 3.0.
  clock.SetFromSamples(96000, kRate);
  EXPECT_EQ(clock.GetMode(), AudioClock::Mode::kSamples);
  clock.Advance(1.0);  // the device drives it now
  EXPECT_DOUBLE_EQ(clock.Now(), 2.0);
  clock.Freeze(true);
  clock.SetFromSamples(144000, kRate);
  EXPECT_DOUBLE_EQ(clock.Now(), 2.0);

  // Mixing continues from the free-running time and then counts samples.
  Mixer mixer;
  mixer.Clock().Advance(1.0);
  const Clip clip = DcClip(0.1);
  const Voice voice = mixer.Play({.clip = &clip, .startTime = 1.005});
  // The voice is due 0.005 s after the clock's 1.0, which is frame 240, and the 480 frames add
  // 0.01 s.
  const std::vector<float> out = Render(mixer, 480);
  EXPECT_DOUBLE_EQ(mixer.Clock().Now(), 1.01);
  EXPECT_EQ(FirstSounding(out), 240);
  EXPECT_TRUE(mixer.IsPlaying(voice));

  // A frozen clock holds every voice's state headless.
  Mixer frozen;
  frozen.Clock().Freeze(true);
  const Voice held = frozen.Play({.clip = &clip});
  frozen.Clock().Advance(5.0);
  frozen.Update(frozen.Clock().Now());
  EXPECT_TRUE(frozen.IsPlaying(held));
}

TEST(MixerTest, LimiterKeepsTheOutputWithinTheCeiling) {
  const Clip loud = DcClip(0.5, 1.0f);
  const ClipLibrary library;
  library.MakeAll();
  Mixer mixer;
  // The pans cycle through left, centre and right. Six full-left voices and five centred ones at
  // 0.707 add up to about 9.5 in the left channel, far above the ceiling.
  for (int i = 0; i < 16; ++i)
    mixer.Play({.clip = &loud, .pan = (i % 3) - 1.0f});
  for (const Clip& clip : library.Clips())
    mixer.Play({.clip = &clip, .startTime = 0.001 * clip.name.size()});
  const std::vector<float> out = Render(mixer, 2 * kRate, 512);
  float peak = 0.0f;
  for (float x : out)
    peak = std::max(peak, std::abs(x));
  EXPECT_LE(peak, Mixer::kCeiling);
  // Guards the other side: output turned down to near silence would also stay under the ceiling.
  EXPECT_GT(peak, 0.5f);
}

// A loud sound alone (a gunshot near -3 dBFS) reaches the output as it is; sums above the knee bend
// smoothly and in order, and never reach the ceiling.
TEST(MixerTest, MasterBusPassesWhatIsBelowTheKneeAndRoundsWhatIsAbove) {
  const Clip shot = DcClip(0.1, 0.74f);
  Mixer alone;
  alone.Play({.clip = &shot, .pan = 1.0f});
  EXPECT_FLOAT_EQ(Render(alone, 256)[2 * 200 + 1], 0.74f);

  for (float x : {0.0f, 0.25f, -0.6f, Mixer::kKnee, -Mixer::kKnee})
    EXPECT_EQ(Mixer::SoftClip(x), x) << x;
  float last = Mixer::kKnee;
  // Walks up the curve in steps of 0.01, checking that it rises, stays under the ceiling, grows no
  // faster than its input and is mirrored for negative input. The break comes after the checks, so
  // the first value above the limiter's threshold is still tested.
  for (float x = Mixer::kKnee + 0.01f; x <= 4.0f; x += 0.01f) {
    const float y = Mixer::SoftClip(x);
    EXPECT_GT(y, last) << x;
    EXPECT_LT(y, Mixer::kCeiling) << x;
    EXPECT_LE(y - last, 0.01f + 1e-6f) << "no slope above 1 at " << x;
    EXPECT_EQ(Mixer::SoftClip(-x), -y) << x;
    last = y;
    if (x > Mixer::kLimiterThreshold) break;
  }
  EXPECT_GT(Mixer::SoftClip(Mixer::kLimiterThreshold), 0.95f) << "the limiter's threshold uses the range";
}

// The device's callback mixes on its own thread while the game plays, changes and stops voices.
TEST(MixerTest, DeviceThreadAndGameThreadShareTheMixer) {
  const Clip clip = DcClip(0.004, 0.1f);
  Mixer mixer({.sampleRate = kRate, .voiceCapacity = 8});
  constexpr int kBlocks = 400;
  // Atomic because the device thread sets it while the game thread's loop reads it.
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> block(2 * 128);
    for (int i = 0; i < kBlocks; ++i)
      mixer.Mix(block.data(), 128);
    done = true;
  });
  for (int i = 0; !done; ++i) {
    const Voice voice = mixer.PlayOneShot({.clip = &clip, .startTime = mixer.Clock().Now() + 0.001});
    mixer.SetPan(voice, 0.5f);
    if (i % 3 == 0) mixer.Stop(voice);
    (void)mixer.IsPlaying(voice);
  }
  // Join before reading the clock, so that all 400 blocks are counted: 51200 frames, or about
  // 1.067 s. The game thread never advances the clock, so the total is exact.
  device.join();
  EXPECT_DOUBLE_EQ(mixer.Clock().Now(), kBlocks * 128.0 / kRate);
  EXPECT_LE(mixer.ActiveVoices(), mixer.Capacity());
}

}  // namespace
}  // namespace audio
