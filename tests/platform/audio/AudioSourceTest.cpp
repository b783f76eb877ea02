/*
 * Tests AudioSource by running engine frames and comparing its state with the module's audio
 * clock. MakeSource builds a silent source on a quarter-second tone, Run moves audio time on by
 * whole frames, and the tests then check isPlaying, state and the number of voices the mixer
 * holds. A source has one main voice, replaced by a new play, and can have one-shots beside it;
 * stopping or deactivating the source ends both kinds. The last tests cover clip names, their log
 * messages and loading from a scene.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace audio {
namespace {

constexpr float kDt = 1.0f / 60.0f;

Clip DcClip(double seconds) {
  Clip clip;
  clip.name = "dc";
  // Rounded rather than cut, so that a product just below a whole number does not lose a sample.
  clip.samples.assign(static_cast<std::size_t>(std::llround(seconds * Clip::kDefaultSampleRate)), 0.5f);
  return clip;
}

// True when a single line since the mark holds all the parts; parts spread over several lines do
// not count.
bool Logged(std::uint64_t mark, const std::vector<std::string>& parts) {
  for (const std::string& line : engine::Log::LinesSince(mark)) {
    bool all = true;
    for (const std::string& part : parts)
      all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // playOnAwake is switched off before the clip is set, so the source is silent until a test plays
  // it.
  AudioSource* MakeSource(const std::string& name = "Speaker", engine::GameObject* parent = nullptr) {
    auto* object = eng.CreateObject(name, parent);
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetClip(&tone);
    return source;
  }
  // Steps in whole frames, so it can end up to about one frame late, and several callers add a
  // frame or two of margin. The clock must be running: while it is frozen dspTime does not reach
  // the target and the loop would not end, which is why FrozenClockHoldsPlaying counts frames
  // itself.
  void Run(double seconds) {
    const double until = audio.dspTime() + seconds;
    while (audio.dspTime() < until)
      eng.Frame(kDt);
  }

  const Clip tone = DcClip(0.25);  // outlives the engine's voices
  engine::Engine eng;
  AudioModule& audio = eng.Get<AudioModule>();
};

TEST_F(AudioSourceTest, PlaysForLengthOverPitchOfAudioTime) {
  for (float pitch : {1.0f, 2.0f, 0.5f, -1.5f}) {
    AudioSource* source = MakeSource();
    source->pitch = pitch;
    source->Play();
    // The sign of the pitch does not affect the length: 0.25 s at -1.5 lasts about 0.167 s, at 0.5
    // it lasts 0.5 s.
    const double end = audio.dspTime() + tone.Length() / std::abs(pitch);
    EXPECT_TRUE(source->isPlaying()) << "pitch " << pitch;
    while (audio.dspTime() < end + 0.1) {
      eng.Frame(kDt);
      const double now = audio.dspTime();
      // A frame may land on the end itself (0.25 s is 15 frames), and rounding then decides which
      // side it is on, so that frame is not judged.
      if (std::abs(now - end) < 1e-6) continue;
      ASSERT_EQ(source->isPlaying(), now < end) << "pitch " << pitch << " at " << now << ", end " << end;
    }
    EXPECT_EQ(source->state(), VoiceState::kStopped);
    EXPECT_EQ(audio.mixer().ActiveVoices(), 0) << "the ended voice's slot is free";
    eng.Destroy(&source->gameObject());
  }
}

// Headless nothing hears a clip, so the library's are never synthesized, yet each plays for its exact
// length; where a device listens (synthesis on) the first play makes the clip.
TEST_F(AudioSourceTest, LibraryClipsPlayTheirLengthAndAreMadeOnlyWhereHeard) {
  const ClipLibrary& library = audio.library();
  const Clip* explosion = audio.FindClip("explosion");
  ASSERT_NE(explosion, nullptr);
  AudioSource* source = MakeSource();
  source->SetClip(explosion);
  source->Play();
  // Stops about 0.05 s short of the end, and the run of 0.1 s after it goes past, so the length is
  // bracketed although no samples exist.
  Run(explosion->Length() - 0.05);
  EXPECT_TRUE(source->isPlaying());
  Run(0.1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(library.Made(*explosion));

  const Clip* beep = audio.FindClip("beep");
  ASSERT_NE(beep, nullptr);
  audio.SetSynthesis(true);
  source->PlayOneShot(beep, 1.0f);
  EXPECT_TRUE(library.Made(*beep));
  EXPECT_EQ(beep->samples.size(), beep->Frames());
  EXPECT_FALSE(library.Made(*explosion));
}

TEST_F(AudioSourceTest, PitchZeroAndLoopHoldPlayingUntilStopped) {
  struct Case {
    const char* what;
    float pitch;
    bool loop;
  };
  for (const Case& c :
       {Case{"pitch 0", 0.0f, false}, Case{"loop", 1.0f, true}, Case{"loop at -2", -2.0f, true}}) {
    AudioSource* source = MakeSource();
    source->pitch = c.pitch;
    source->loop = c.loop;
    source->Play();
    Run(10 * tone.Length());
    EXPECT_TRUE(source->isPlaying()) << c.what;
    source->Stop();
    EXPECT_FALSE(source->isPlaying()) << c.what;
    EXPECT_EQ(audio.mixer().ActiveVoices(), 0) << c.what;
    eng.Destroy(&source->gameObject());
  }
  // Turning the loop off lets the voice end after the clip it is in.
  AudioSource* source = MakeSource();
  source->loop = true;
  source->Play();
  Run(3 * tone.Length());
  source->loop = false;
  // The voice may be anywhere in its clip when the loop goes off, so up to a full length can
  // remain; the two frames are margin.
  Run(tone.Length() + 2 * kDt);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheVoiceSilentAndUnPauseGoesOn) {
  AudioSource* source = MakeSource();
  source->Play();
  Run(0.1);
  source->Pause();
  const double held = *source->time();
  EXPECT_FALSE(source->isPlaying());
  Run(1.0);
  EXPECT_DOUBLE_EQ(*source->time(), held) << "a paused voice does not advance";
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // What is left of the clip after the pause, at most about 0.15 s, plus two frames of margin.
  Run(tone.Length() - held + 2 * kDt);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ScheduledPlayWaitsForItsAudioTime) {
  // Moves the clock off 0, so that start is told apart from a delay: PlayScheduled takes an
  // absolute audio time.
  Run(0.3);
  AudioSource* source = MakeSource();
  const double start = audio.dspTime() + 0.5;
  source->PlayScheduled(start);
  EXPECT_EQ(source->state(), VoiceState::kScheduled);
  const double end = start + tone.Length();
  bool sawScheduled = false, sawPlaying = false;
  while (audio.dspTime() < end + 0.1) {
    eng.Frame(kDt);
    const double now = audio.dspTime();
    // Frames that land on the start or the end are left out, because rounding decides their state.
    // The two flags make sure the loop still judged frames both while waiting and while playing.
    if (std::abs(now - start) < 1e-6 || std::abs(now - end) < 1e-6) continue;
    const VoiceState expected = now < start ? VoiceState::kScheduled
                                : now < end ? VoiceState::kPlaying
                                            : VoiceState::kStopped;
    ASSERT_EQ(source->state(), expected) << "at " << now;
    EXPECT_EQ(source->isPlaying(), expected == VoiceState::kPlaying) << "at " << now;
    sawScheduled |= expected == VoiceState::kScheduled;
    sawPlaying |= expected == VoiceState::kPlaying;
  }
  EXPECT_TRUE(sawScheduled && sawPlaying);

  // A time already past plays at once; a delay counts from now.
  source->PlayScheduled(audio.dspTime() - 1.0);
  EXPECT_TRUE(source->isPlaying());
  source->PlayDelayed(0.2f);
  EXPECT_EQ(source->state(), VoiceState::kScheduled) << "the new play replaced the old voice";
  Run(0.2 + kDt);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, InactiveSourcesStopAndStaySilent) {
  enum class How { kObject, kParent, kDisable, kDestroy };
  for (How how : {How::kObject, How::kParent, How::kDisable, How::kDestroy}) {
    auto* parent = eng.CreateObject("Parent");
    AudioSource* source = MakeSource("Speaker", parent);
    source->loop = true;
    source->Play();
    source->PlayOneShot(&tone, 0.5f);
    eng.Frame(kDt);
    // The loop and the one-shot; both have to be gone right after the switch, with no frame in
    // between.
    ASSERT_EQ(audio.mixer().ActiveVoices(), 2);
    switch (how) {
      case How::kObject:
        source->gameObject().SetActive(false);
        break;
      case How::kParent:
        parent->SetActive(false);
        break;
      case How::kDisable:
        source->SetEnabled(false);
        break;
      case How::kDestroy:
        eng.Destroy(parent);
        break;
    }
    EXPECT_EQ(audio.mixer().ActiveVoices(), 0) << static_cast<int>(how);
    Run(0.1);  // the module must not touch a destroyed source
    // After the destruction source and parent point to nothing that may be used.
    if (how == How::kDestroy) continue;
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->PlayOneShot("click", 1.0f);
    source->PlayScheduled(audio.dspTime() + 0.1);
    EXPECT_EQ(audio.mixer().ActiveVoices(), 0) << "an inactive source plays nothing";
    // Undoes all three switches whichever was used. playOnAwake is off here, so nothing may start
    // by itself.
    parent->SetActive(true);
    source->gameObject().SetActive(true);
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying()) << "reactivation does not resume";
    eng.Destroy(parent);
  }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEveryActivation) {
  auto* object = eng.CreateObject("Alarm");
  // Inactive first, because playOnAwake is still on and adding the component to an active object
  // would be an activation without a clip.
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(&tone);
  EXPECT_FALSE(source->isPlaying());
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  Run(tone.Length() + kDt);
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, FrozenClockHoldsPlaying) {
  AudioSource* source = MakeSource();
  source->Play();
  Run(0.1);
  audio.FreezeClock(true);
  const double frozenAt = audio.dspTime();
  // Two seconds of frames, eight times the clip's length.
  for (int i = 0; i < 120; ++i)
    eng.Frame(kDt);
  EXPECT_EQ(audio.dspTime(), frozenAt);
  EXPECT_TRUE(source->isPlaying());
  audio.FreezeClock(false);
  Run(tone.Length());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAPlayDoesNotCutThem) {
  AudioSource* source = MakeSource();
  source->PlayOneShot(&tone, 1.0f);
  Run(0.1);
  source->PlayOneShot(&tone, 0.5f);
  source->Play();
  EXPECT_EQ(audio.mixer().ActiveVoices(), 3);
  source->Play();
  EXPECT_EQ(audio.mixer().ActiveVoices(), 3) << "a second Play replaces the main voice only";
  // Brings the time since the first one-shot past 0.25 s, so it has ended. The second one-shot and
  // the main voice, both started about 0.1 s later, go on.
  Run(tone.Length() - 0.1 + kDt);
  EXPECT_EQ(audio.mixer().ActiveVoices(), 2);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_EQ(audio.mixer().ActiveVoices(), 0);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DistanceLowersTheGainOfA3DSource) {
  auto* listenerObject = eng.CreateObject("Ears");
  listenerObject->AddComponent<AudioListener>();
  AudioSource* source = MakeSource();
  source->spatialBlend = 1.0f;
  source->minDistance = 2.0f;
  source->maxDistance = 100.0f;
  source->loop = true;
  source->Play();
  struct Case {
    math::Vec3 at;
    float gain;
  };
  float last = 2.0f;
  // Up to minDistance the gain is 1, beyond it minDistance over distance: 2 / 4 is 0.5 and 2 / 8
  // is 0.25. Past maxDistance it holds the value reached there, 2 / 100, so 400 gives the same
  // 0.02 as 100.
  for (const Case& c : {Case{{0, 0, 1}, 1.0f}, Case{{0, 0, 2}, 1.0f}, Case{{0, 0, 4}, 0.5f},
                        Case{{0, 0, 8}, 0.25f}, Case{{0, 0, 100}, 0.02f}, Case{{0, 0, 400}, 0.02f}}) {
    source->transform().localPosition = c.at;
    eng.Frame(kDt);
    EXPECT_NEAR(source->spatialGain(), c.gain, 1e-5f) << "at z " << c.at.z;
    EXPECT_LE(source->spatialGain(), last);
    last = source->spatialGain();
  }
  // The pan follows the side of the listener, which turns with it.
  source->transform().localPosition = {10, 0, 0};
  eng.Frame(kDt);
  EXPECT_NEAR(source->spatialPan(), 1.0f, 1e-5f);
  // The listener now faces the other way, which puts the unmoved source on its left.
  listenerObject->transform().SetLocalEulerAngles({0, 180, 0});
  eng.Frame(kDt);
  EXPECT_NEAR(source->spatialPan(), -1.0f, 1e-5f);
  // Half 3D is half way; a 2D source ignores the distance.
  source->spatialBlend = 0.5f;
  source->transform().localPosition = {0, 0, 8};
  eng.Frame(kDt);
  // Half way between the 2D gain of 1 and the 3D gain of 2 / 8 = 0.25.
  EXPECT_NEAR(source->spatialGain(), 0.625f, 1e-5f);
  source->spatialBlend = 0.0f;
  source->panStereo = -0.3f;
  eng.Frame(kDt);
  EXPECT_EQ(source->spatialGain(), 1.0f);
  EXPECT_EQ(source->spatialPan(), -0.3f);
}

TEST_F(AudioSourceTest, UnknownClipIsLoggedOnceWithCloseNames) {
  const std::uint64_t mark = engine::Log::Mark();
  auto* object = eng.CreateObject("Rifle");
  auto* source = object->AddComponent<AudioSource>();
  source->clip = "shot_snipr";
  source->Play();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  const auto lines = engine::Log::LinesSince(mark);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Logged(mark, {"Rifle#AudioSource", "'shot_snipr'", "shot_sniper"})) << lines.front();
  source->PlayOneShot("xyzzy", 1.0f);
  EXPECT_TRUE(Logged(mark, {"Rifle#AudioSource", "'xyzzy'", "music_loop"})) << "nothing close: every name";
  source->clip = "click";
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

// The content path: fields by their names, resolution at creation, playOnAwake on the scene's activation.
TEST_F(AudioSourceTest, SceneSourcesResolveTheirClipsOnCreation) {
  eng.content().AddScene("Menus", engine::Json::parse(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_loop", "loop": true,
                                         "isMusic": true, "volume": 0.4}]},
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
      {"name": "Broken", "components": [{"type": "AudioSource", "clip": "Explosion ", "playOnAwake": false}]}
  ]})"));
  // Taken before the load, because the broken name is reported while the scene's objects are
  // created, without a play.
  const std::uint64_t mark = engine::Log::Mark();
  ASSERT_TRUE(eng.LoadSceneNow("Menus")) << eng.lastLoadError();
  auto* music = eng.FindObject("Music")->GetComponent<AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->resolvedClip(), audio.FindClip("music_loop"));
  EXPECT_TRUE(Logged(mark, {"Broken#AudioSource", "'Explosion '", "explosion"}));
  EXPECT_TRUE(audio.Listener().has_value());
  eng.Frame(kDt);
  const engine::TypeInfo* type = engine::Registry::Global().Find("AudioSource");
  ASSERT_NE(type, nullptr);
  // Field and operations are looked up by name, so a change of name fails here.
  EXPECT_EQ(type->FindField("isPlaying")->Write(type->self(music)), true);
  for (const char* op : {"Play", "PlayDelayed", "PlayOneShot", "Stop", "Pause", "UnPause"})
    EXPECT_NE(type->FindOperation(op), nullptr) << op;
}

}  // namespace
}  // namespace audio
