#include "platform/audio/ClipLibrary.h"

#include "platform/audio/Synth.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

namespace audio {

// [SECTION] Building blocks
//
// Sounds are layered the way a foley artist would: a gunshot is a broadband crack (the supersonic
// report), a filtered-noise blast whose brightness falls quickly, a pitched thump that glides down (the
// chest punch), a long dark rumble and outdoor echoes; mechanical sounds are noise ticks with two
// metallic resonances; jingles are tones with envelopes.
namespace {

using Filter = Synth::Filter;
using Wave = Synth::Wave;

// Runs job(0) … job(count − 1) on up to one thread per core. Each job writes only its own result, so the
// output does not depend on the order the threads run in.
template <typename Job>
void ParallelFor(int count, const Job& job) {
  const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, count);
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int i = next++; i < count; i = next++)
      job(i);
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers - 1));
  for (int i = 1; i < workers; ++i)
    threads.emplace_back(work);
  work();
  for (std::thread& thread : threads)
    thread.join();
}

Synth::Noise NoiseBurst(double start, float amp, double attack, double decay, Filter type, double from,
                        double to, double q = 0.707) {
  Synth::Noise noise;
  noise.start = start;
  noise.amp = amp;
  noise.env = {.attack = attack, .hold = 0.0, .decay = decay, .release = 0.005};
  noise.filter = {type, from, to, q};
  return noise;
}

Synth::Tone Ping(double start, float amp, double freq, double decay, Wave wave = Wave::kSine) {
  Synth::Tone tone;
  tone.start = start;
  tone.amp = amp;
  tone.wave = wave;
  tone.freqFrom = freq;
  tone.env = {.attack = 0.0003, .hold = 0.0, .decay = decay, .release = 0.004};
  return tone;
}

// A small metal part hitting another: a bright tick and two inharmonic rings.
void MetalClick(Synth& s, double at, float amp, double ring1, double ring2, double ringDecay = 0.012) {
  s.Add(NoiseBurst(at, amp, 0.0002, 0.0015, Filter::kHighPass, 3000, 3000));
  s.Add(Ping(at, amp * 0.45f, ring1, ringDecay));
  s.Add(Ping(at, amp * 0.3f, ring2, ringDecay * 0.7));
}

// A heavier part seating (a magazine, a bolt closing): the click plus a low body knock.
void Clack(Synth& s, double at, float amp, double ring1, double ring2) {
  MetalClick(s, at, amp, ring1, ring2, 0.025);
  s.Add(NoiseBurst(at, amp * 0.8f, 0.0005, 0.02, Filter::kLowPass, 1400, 500));
  s.Add(Ping(at, amp * 0.35f, 260, 0.02));
}

// Metal sliding on metal: band-passed noise swelling and fading over `length`.
void Slide(Synth& s, double at, double length, float amp, double from, double to) {
  Synth::Noise noise;
  noise.start = at;
  noise.length = length;
  noise.amp = amp;
  noise.env = {.attack = length * 0.3, .hold = length * 0.2, .decay = length * 0.15, .release = 0.01};
  noise.filter = {Filter::kBandPass, from, to, 2.0};
  s.Add(noise);
}

struct Gunshot {
  double length = 1.0;
  std::uint32_t seed = 1;
  float crackAmp = 1.0f;
  double crackDecay = 0.005;
  double crackHighPass = 1200;
  float blastAmp = 0.9f;
  double blastDecay = 0.06;
  double blastFrom = 5000, blastTo = 300;
  float thumpAmp = 0.7f;
  double thumpDecay = 0.06;
  double thumpFrom = 140, thumpTo = 50;
  float rumbleAmp = 0.15f;
  double rumbleDecay = 0.25;
  double rumbleFrom = 1200, rumbleTo = 200;
  float drive = 2.0f;
  double echoDelay = 0.0;
  float echoGain = 0.0f;
  int echoes = 1;
  float reverbWet = 0.2f;
  double reverbDecay = 0.8;
  float peak = 0.95f;
};

Clip MakeGunshot(const char* name, const Gunshot& g, const std::function<void(Synth&)>& extra = {}) {
  Synth s(g.length, g.seed);
  if (g.crackAmp > 0.0f) {
    s.Add(NoiseBurst(0.0, g.crackAmp, 0.0002, g.crackDecay, Filter::kHighPass, g.crackHighPass,
                     g.crackHighPass));
  }
  s.Add(NoiseBurst(0.0, g.blastAmp, 0.0006, g.blastDecay, Filter::kLowPass, g.blastFrom, g.blastTo, 0.8));
  Synth::Tone thump = Ping(0.0, g.thumpAmp, g.thumpFrom, g.thumpDecay);
  thump.env.attack = 0.001;
  thump.freqTo = g.thumpTo;
  thump.glide = g.thumpDecay * 2.0;
  s.Add(thump);
  if (g.rumbleAmp > 0.0f) {
    Synth::Noise rumble =
        NoiseBurst(0.004, g.rumbleAmp, 0.02, g.rumbleDecay, Filter::kLowPass, g.rumbleFrom, g.rumbleTo);
    rumble.length = std::min(g.length - 0.004, rumble.env.attack + g.rumbleDecay * 6.9);
    s.Add(rumble);
  }
  if (extra) extra(s);
  s.Drive(g.drive);
  if (g.echoGain > 0.0f) s.Echo(g.echoDelay, g.echoGain, 1500, g.echoes);
  if (g.reverbWet > 0.0f) s.Reverb(g.reverbWet, g.reverbDecay, 3000);
  return s.Finish(name, g.peak);
}

// [SECTION] Gunshots

Clip ShotSniper() {
  // A big-bore rifle outdoors: a hard crack, a deep blast and echoes rolling back from far away.
  return MakeGunshot("shot_sniper", {.length = 1.9,
                                     .seed = 101,
                                     .crackAmp = 1.0f,
                                     .crackDecay = 0.007,
                                     .blastAmp = 1.0f,
                                     .blastDecay = 0.11,
                                     .blastFrom = 6000,
                                     .blastTo = 220,
                                     .thumpAmp = 0.9f,
                                     .thumpDecay = 0.11,
                                     .thumpFrom = 115,
                                     .thumpTo = 40,
                                     .rumbleAmp = 0.28f,
                                     .rumbleDecay = 0.45,
                                     .rumbleFrom = 1000,
                                     .rumbleTo = 160,
                                     .drive = 2.5f,
                                     .echoDelay = 0.42,
                                     .echoGain = 0.32f,
                                     .echoes = 2,
                                     .reverbWet = 0.25f,
                                     .reverbDecay = 1.4,
                                     .peak = 1.0f});
}

Clip ShotMarksman() {
  return MakeGunshot("shot_marksman", {.length = 1.3,
                                       .seed = 102,
                                       .crackDecay = 0.006,
                                       .blastDecay = 0.085,
                                       .blastFrom = 5500,
                                       .blastTo = 260,
                                       .thumpAmp = 0.8f,
                                       .thumpDecay = 0.085,
                                       .thumpFrom = 130,
                                       .thumpTo = 45,
                                       .rumbleAmp = 0.22f,
                                       .rumbleDecay = 0.32,
                                       .drive = 2.3f,
                                       .echoDelay = 0.34,
                                       .echoGain = 0.22f,
                                       .reverbWet = 0.22f,
                                       .reverbDecay = 1.1,
                                       .peak = 0.97f});
}

Clip ShotRifle() {
  // An assault rifle: short and punchy so automatic fire at 10 rounds a second stays distinct.
  return MakeGunshot("shot_rifle",
                     {.length = 0.75,
                      .seed = 103,
                      .crackDecay = 0.005,
                      .blastDecay = 0.055,
                      .blastFrom = 4500,
                      .blastTo = 330,
                      .thumpAmp = 0.7f,
                      .thumpDecay = 0.05,
                      .thumpFrom = 150,
                      .thumpTo = 55,
                      .rumbleAmp = 0.15f,
                      .rumbleDecay = 0.18,
                      .drive = 2.6f,
                      .reverbWet = 0.18f,
                      .reverbDecay = 0.7,
                      .peak = 0.92f},
                     [](Synth& s) { MetalClick(s, 0.03, 0.12f, 2900, 4700); });
}

Clip ShotSmg() {
  // A submachine gun: a smaller, higher report and the clatter of the bolt cycling.
  return MakeGunshot("shot_smg",
                     {.length = 0.4,
                      .seed = 104,
                      .crackAmp = 0.8f,
                      .crackDecay = 0.003,
                      .crackHighPass = 2000,
                      .blastAmp = 0.8f,
                      .blastDecay = 0.03,
                      .blastFrom = 6500,
                      .blastTo = 600,
                      .thumpAmp = 0.5f,
                      .thumpDecay = 0.03,
                      .thumpFrom = 210,
                      .thumpTo = 90,
                      .rumbleAmp = 0.1f,
                      .rumbleDecay = 0.08,
                      .rumbleFrom = 1800,
                      .rumbleTo = 400,
                      .drive = 2.2f,
                      .reverbWet = 0.15f,
                      .reverbDecay = 0.45,
                      .peak = 0.85f},
                     [](Synth& s) {
                       MetalClick(s, 0.022, 0.18f, 3300, 5200);
                       MetalClick(s, 0.041, 0.1f, 2600, 4100);
                     });
}

Clip ShotShotgun() {
  // A 12 gauge: a broad, fat boom with more low mids than crack.
  return MakeGunshot("shot_shotgun", {.length = 1.1,
                                      .seed = 105,
                                      .crackAmp = 0.75f,
                                      .crackDecay = 0.006,
                                      .crackHighPass = 900,
                                      .blastAmp = 1.0f,
                                      .blastDecay = 0.13,
                                      .blastFrom = 3200,
                                      .blastTo = 180,
                                      .thumpAmp = 0.95f,
                                      .thumpDecay = 0.13,
                                      .thumpFrom = 95,
                                      .thumpTo = 36,
                                      .rumbleAmp = 0.25f,
                                      .rumbleDecay = 0.32,
                                      .rumbleFrom = 900,
                                      .rumbleTo = 150,
                                      .drive = 2.8f,
                                      .echoDelay = 0.3,
                                      .echoGain = 0.16f,
                                      .reverbWet = 0.22f,
                                      .reverbDecay = 1.0,
                                      .peak = 1.0f});
}

Clip ShotHeavy() {
  // A heavy weapon: the deepest thump and the longest roll.
  return MakeGunshot("shot_heavy", {.length = 1.5,
                                    .seed = 106,
                                    .crackAmp = 0.9f,
                                    .crackDecay = 0.005,
                                    .crackHighPass = 1000,
                                    .blastAmp = 1.0f,
                                    .blastDecay = 0.15,
                                    .blastFrom = 2600,
                                    .blastTo = 140,
                                    .thumpAmp = 1.0f,
                                    .thumpDecay = 0.19,
                                    .thumpFrom = 75,
                                    .thumpTo = 28,
                                    .rumbleAmp = 0.3f,
                                    .rumbleDecay = 0.5,
                                    .rumbleFrom = 700,
                                    .rumbleTo = 120,
                                    .drive = 3.0f,
                                    .echoDelay = 0.5,
                                    .echoGain = 0.2f,
                                    .reverbWet = 0.25f,
                                    .reverbDecay = 1.3,
                                    .peak = 1.0f});
}

Clip ShotSilenced() {
  // A suppressed shot: no crack, a breathy band-passed "pfft" and the action's clack, much quieter.
  Synth s(0.3, 107);
  s.Add(NoiseBurst(0.0, 0.9f, 0.0015, 0.022, Filter::kBandPass, 3600, 1100, 1.1));
  s.Add(NoiseBurst(0.0, 0.4f, 0.001, 0.03, Filter::kLowPass, 900, 300));
  Synth::Tone thump = Ping(0.0, 0.35f, 190, 0.016);
  thump.freqTo = 90;
  s.Add(thump);
  MetalClick(s, 0.0, 0.25f, 2700, 4100);
  Clack(s, 0.045, 0.3f, 2200, 3500);
  s.Drive(1.4f);
  s.Reverb(0.12f, 0.35, 3500);
  return s.Finish("shot_silenced", 0.55f);
}

// [SECTION] Weapon handling

Clip EmptyClick() {
  // Dry fire: the hammer falls on nothing; a second, smaller tick as it settles.
  Synth s(0.12, 201);
  MetalClick(s, 0.0, 1.0f, 2200, 5300, 0.01);
  MetalClick(s, 0.013, 0.45f, 2500, 4800, 0.006);
  s.Add(NoiseBurst(0.0, 0.3f, 0.0003, 0.006, Filter::kLowPass, 800, 800));
  return s.Finish("empty_click", 0.6f);
}

Clip Reload() {
  // A magazine change: release, magazine out, new magazine in and seated, charging handle racked.
  Synth s(1.2, 202);
  MetalClick(s, 0.0, 0.6f, 2800, 4400);
  Slide(s, 0.03, 0.16, 0.3f, 1500, 2600);
  Slide(s, 0.5, 0.15, 0.35f, 2200, 1400);
  Clack(s, 0.66, 0.85f, 1150, 2350);
  s.Add(NoiseBurst(0.675, 0.35f, 0.002, 0.02, Filter::kLowPass, 600, 300));  // the palm slap
  Slide(s, 0.86, 0.1, 0.3f, 2800, 3400);
  Clack(s, 0.98, 1.0f, 1600, 3100);
  s.Reverb(0.1f, 0.3, 4000);
  return s.Finish("reload", 0.7f);
}

Clip ReloadShell() {
  // One shell thumbed into a tube magazine: a plastic scrape, then the click of the shell stop.
  Synth s(0.35, 203);
  Slide(s, 0.0, 0.09, 0.4f, 1100, 1500);
  Clack(s, 0.09, 0.6f, 2400, 3900);
  s.Reverb(0.1f, 0.25, 4000);
  return s.Finish("reload_shell", 0.6f);
}

Clip Bolt() {
  // A bolt action cycled: lift, pull back to the stop, push forward, chamber, lock down.
  Synth s(0.8, 204);
  MetalClick(s, 0.0, 0.5f, 2000, 4500);
  Slide(s, 0.05, 0.17, 0.4f, 2400, 3600);
  Clack(s, 0.23, 0.7f, 1400, 2900);
  Slide(s, 0.38, 0.14, 0.38f, 3600, 2500);
  Clack(s, 0.53, 0.9f, 1700, 3300);
  MetalClick(s, 0.64, 0.45f, 2300, 4200);
  s.Reverb(0.1f, 0.3, 4000);
  return s.Finish("bolt", 0.7f);
}

// [SECTION] Interface

Clip Beep() {
  // A clean electronic beep (a mine arming, a countdown): a sine with a touch of odd harmonics.
  Synth s(0.14, 301);
  for (auto [harmonic, amp] : {std::pair{1.0, 1.0f}, std::pair{3.0, 0.12f}, std::pair{5.0, 0.05f}}) {
    Synth::Tone tone;
    tone.freqFrom = 1000.0 * harmonic;
    tone.amp = amp;
    tone.length = 0.13;
    tone.env = {.attack = 0.003, .hold = 0.0, .decay = 0.0, .release = 0.012};
    s.Add(tone);
  }
  return s.Finish("beep", 0.5f);
}

Clip Click() {
  // A user-interface click: short, soft and bright.
  Synth s(0.035, 302);
  s.Add(Ping(0.0, 1.0f, 1800, 0.004));
  s.Add(Ping(0.0, 0.4f, 3700, 0.0025));
  s.Add(NoiseBurst(0.0, 0.4f, 0.0002, 0.001, Filter::kHighPass, 4000, 4000));
  return s.Finish("click", 0.45f);
}

Clip HitMarker() {
  // The confirmation of a hit: a crisp, high "tick" that cuts through gunfire.
  Synth s(0.08, 303);
  s.Add(NoiseBurst(0.0, 0.6f, 0.0002, 0.0015, Filter::kHighPass, 5000, 5000));
  s.Add(Ping(0.0, 0.8f, 3100, 0.012));
  s.Add(Ping(0.0, 0.35f, 1900, 0.008));
  s.Add(Ping(0.0, 0.2f, 6200, 0.006));
  return s.Finish("hit_marker", 0.6f);
}

Clip Headshot() {
  // The headshot call: a bright two-note chime over a metallic ping, unmistakable over gunfire and unlike
  // the plain hit tick.
  Synth s(0.5, 305);
  s.Add(Ping(0.0, 0.7f, 2600, 0.05));
  s.Add(Ping(0.0, 0.25f, 5300, 0.03));
  for (auto [at, freq] : {std::pair{0.02, 1318.5}, std::pair{0.12, 1760.0}}) {
    Synth::Tone note;
    note.start = at;
    note.freqFrom = freq;
    note.amp = 0.6f;
    note.length = 0.3;
    note.env = {.attack = 0.003, .hold = 0.03, .decay = 0.09, .release = 0.04};
    s.Add(note);
  }
  // Saturated so that its body, not only its first ping, stands over the music.
  s.Drive(2.0f);
  return s.Finish("headshot", 1.0f);
}

Clip PlayerHit() {
  // Being hit: a low body thud with a dull crack and a mid-range smack on top. The thud is felt; the smack
  // (300-900 Hz) is what a phone's speaker plays and what the ear picks out of the music's bass and drums.
  Synth s(0.35, 306);
  Synth::Tone thud;
  thud.freqFrom = 120;
  thud.freqTo = 55;
  thud.amp = 1.0f;
  thud.env = {.attack = 0.002, .hold = 0.01, .decay = 0.07, .release = 0.03};
  s.Add(thud);
  s.Add(NoiseBurst(0.0, 0.6f, 0.001, 0.03, Filter::kLowPass, 1800, 400));
  s.Add(NoiseBurst(0.0, 0.7f, 0.001, 0.045, Filter::kBandPass, 900, 320, 1.4));
  Synth::Tone smack = Ping(0.0, 0.5f, 420, 0.04);
  smack.freqTo = 260;
  s.Add(smack);
  s.Drive(2.2f);
  return s.Finish("player_hit", 1.0f);
}

Clip Shout() {
  // An enemy's shout on noticing the player: two gruff, falling vowel-like bursts ("hey!").
  Synth s(0.6, 307);
  for (auto [at, from, to] : {std::tuple{0.0, 240.0, 180.0}, std::tuple{0.22, 260.0, 170.0}}) {
    Synth::Tone voice;
    voice.start = at;
    voice.length = 0.2;
    voice.wave = Wave::kSaw;
    voice.freqFrom = from;
    voice.freqTo = to;
    voice.amp = 0.7f;
    voice.vibratoHz = 7;
    voice.vibratoDepth = 0.02;
    voice.env = {.attack = 0.02, .hold = 0.1, .decay = 0.08, .release = 0.04};
    voice.filter = {Filter::kBandPass, 900, 650, 1.5};
    s.Add(voice);
  }
  return s.Finish("shout", 0.7f);
}

Clip Footstep() {
  // A boot on dirt: a dull heel thud, then the scuff and crunch of grit under the sole.
  Synth s(0.25, 304);
  s.Add(NoiseBurst(0.0, 1.0f, 0.002, 0.028, Filter::kLowPass, 350, 180));
  Synth::Tone thud = Ping(0.0, 0.5f, 95, 0.025);
  thud.freqTo = 60;
  s.Add(thud);
  s.Add(NoiseBurst(0.025, 0.25f, 0.01, 0.04, Filter::kBandPass, 2200, 1500, 0.8));
  s.Add(Synth::Crackle{.start = 0.02,
                       .length = 0.12,
                       .amp = 0.3f,
                       .density = 250,
                       .densityTo = 20,
                       .tickDecay = 0.0008,
                       .filter = {Filter::kBandPass, 3500, 2500, 1.2}});
  return s.Finish("footstep", 0.5f);
}

// [SECTION] World

Clip Explosion() {
  // A blast: a crack, a roar whose brightness sinks over a second, a sub-bass punch, falling debris and
  // a long rumble.
  Synth s(3.0, 401);
  s.Add(NoiseBurst(0.0, 0.9f, 0.0003, 0.01, Filter::kHighPass, 800, 800));
  Synth::Noise roar = NoiseBurst(0.0, 1.0f, 0.002, 0.35, Filter::kLowPass, 6000, 110, 0.9);
  roar.length = 2.6;
  s.Add(roar);
  Synth::Tone punch = Ping(0.0, 1.0f, 85, 0.3);
  punch.env.attack = 0.002;
  punch.freqTo = 26;
  punch.glide = 0.5;
  s.Add(punch);
  Synth::Noise rumble = NoiseBurst(0.03, 0.4f, 0.08, 0.9, Filter::kLowPass, 320, 90);
  rumble.length = 2.95;
  s.Add(rumble);
  s.Add(Synth::Crackle{.start = 0.08,
                       .length = 1.3,
                       .amp = 0.35f,
                       .density = 90,
                       .densityTo = 4,
                       .tickDecay = 0.003,
                       .filter = {Filter::kBandPass, 3000, 1800, 0.9}});
  s.Drive(2.5f);
  s.Reverb(0.25f, 1.8, 2000);
  return s.Finish("explosion", 1.0f);
}

Clip Alarm() {
  // A wailing siren. The pitch swings with a period of 1 s over a 2 s loop and the base tone fits whole
  // cycles into the loop, so every harmonic's phase meets itself at the seam.
  constexpr double kLength = 2.0;
  Synth s(kLength, 402, /*loop=*/true);
  for (auto [harmonic, amp] : {std::pair{1.0, 1.0f}, std::pair{3.0, 0.3f}, std::pair{5.0, 0.14f}}) {
    Synth::Tone tone;
    tone.length = kLength;
    tone.amp = amp;
    tone.freqFrom = 750.0 * harmonic;
    tone.vibratoHz = 1.0;
    tone.vibratoDepth = 0.28;
    tone.env = {.attack = 0.0, .hold = 0.0, .decay = 0.0, .release = 0.0};
    s.Add(tone);
  }
  return s.Finish("alarm", 0.5f);
}

// [SECTION] Jingles and music

Synth::Tone Note(double start, double length, double freq, float amp, Wave wave) {
  Synth::Tone tone;
  tone.start = start;
  tone.length = length;
  tone.freqFrom = freq;
  tone.amp = amp;
  tone.wave = wave;
  return tone;
}

Clip Win() {
  // A bright brass fanfare: a rising major arpeggio into a held chord.
  Synth s(1.8, 501);
  constexpr double kC5 = 523.25, kE5 = 659.25, kG5 = 783.99, kC6 = 1046.5;
  const double arpeggio[] = {kC5, kE5, kG5};
  for (int i = 0; i < 3; ++i) {
    Synth::Tone note = Note(0.12 * i, 0.28, arpeggio[i], 0.5f, Wave::kSaw);
    note.env = {.attack = 0.012, .hold = 0.05, .decay = 0.12, .release = 0.05};
    note.filter = {Filter::kLowPass, 2500, 1500, 0.8};
    s.Add(note);
  }
  for (double freq : {kC5, kE5, kG5, kC6}) {
    Synth::Tone note = Note(0.38, 1.35, freq, 0.32f, Wave::kSaw);
    note.env = {.attack = 0.02, .hold = 0.25, .decay = 0.45, .release = 0.3};
    note.filter = {Filter::kLowPass, 3200, 1200, 0.8};
    note.vibratoHz = 5.5;
    note.vibratoDepth = 0.004;
    note.detuneCents = 6;
    s.Add(note);
  }
  s.Reverb(0.25f, 1.2, 5000);
  return s.Finish("win", 0.6f);
}

Clip Lose() {
  // A muted trombone sighing downwards: three short falling notes and a long one that wobbles out.
  Synth s(2.3, 502);
  const double notes[] = {392.0, 369.99, 349.23, 329.63};  // G4, F#4, F4, E4
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    const double length = last ? 1.2 : 0.34;
    Synth::Tone note = Note(0.4 * i, length, notes[i], 0.5f, Wave::kSaw);
    note.env = {.attack = 0.04, .hold = last ? 0.5 : 0.18, .decay = last ? 0.3 : 0.1, .release = 0.08};
    // The "wah": the mute opening over each short note; the last stays muffled.
    note.filter = {Filter::kLowPass, 500, last ? 450.0 : 1200.0, 2.0};
    if (last) {
      note.vibratoHz = 5.0;
      note.vibratoDepth = 0.02;
    }
    s.Add(note);
  }
  s.Reverb(0.2f, 1.0, 4000);
  return s.Finish("lose", 0.6f);
}

Clip MusicLoop() {
  // Four bars of tense A minor at 120 bpm (Am, F, Dm, E): a detuned pad, a pulsing bass, kick, snare,
  // hats and a sparse pluck. Every note is written circularly, so tails that run past the end sound at
  // the start and the loop has no seam.
  //
  // The loop is the costliest sound, so its stems are built in parallel, a few at a time (the pad of each
  // bar, the bass, the drums, the hats, the pluck), summed and given one reverb.
  constexpr double kBeat = 0.5;
  constexpr double kBar = 4 * kBeat;
  constexpr int kBars = 4;
  struct Chord {
    double bass;
    double pad[3];
  };
  static constexpr Chord kChords[kBars] = {
      {110.00, {220.00, 261.63, 329.63}},  // Am
      {87.31, {174.61, 220.00, 261.63}},   // F
      {73.42, {146.83, 174.61, 220.00}},   // Dm
      {82.41, {164.81, 207.65, 246.94}},   // E
  };
  const auto pad = [](Synth& s, int bar) {
    for (double freq : kChords[bar].pad) {
      Synth::Tone note = Note(bar * kBar, kBar + 0.5, freq, 0.16f, Wave::kSaw);
      note.env = {.attack = 0.35, .hold = 1.2, .decay = 0.9, .release = 0.5};
      note.filter = {Filter::kLowPass, 700, 1100, 0.7};
      note.detuneCents = 9;
      s.Add(note);
    }
  };
  const auto bass = [](Synth& s) {
    for (int bar = 0; bar < kBars; ++bar) {
      for (int eighth = 0; eighth < 8; ++eighth) {
        const double t = bar * kBar + eighth * kBeat / 2;
        Synth::Tone note = Note(t, 0.22, kChords[bar].bass, eighth % 2 == 0 ? 0.5f : 0.32f, Wave::kSaw);
        note.env = {.attack = 0.004, .hold = 0.03, .decay = 0.08, .release = 0.03};
        note.filter = {Filter::kLowPass, 900, 250, 1.2};
        s.Add(note);
      }
    }
  };
  const auto drums = [](Synth& s) {
    for (int beat = 0; beat < 4 * kBars; ++beat) {
      const double t = beat * kBeat;
      if (beat % 2 == 0) {
        Synth::Tone kick = Ping(t, 0.65f, 150, 0.13);
        kick.length = 0.45;
        kick.env.attack = 0.001;
        kick.freqTo = 45;
        kick.glide = 0.09;
        s.Add(kick);
        s.Add(NoiseBurst(t, 0.2f, 0.0003, 0.003, Filter::kHighPass, 2500, 2500));
      } else {
        Synth::Noise snare = NoiseBurst(t, 0.4f, 0.001, 0.07, Filter::kBandPass, 2000, 1500, 0.8);
        snare.length = 0.35;
        s.Add(snare);
        Synth::Tone body = Ping(t, 0.3f, 190, 0.05);
        body.length = 0.25;
        s.Add(body);
      }
    }
  };
  const auto hats = [](Synth& s) {
    // Hats on every eighth, the off-beats louder.
    for (int beat = 0; beat < 4 * kBars; ++beat) {
      s.Add(NoiseBurst(beat * kBeat, 0.07f, 0.0005, 0.018, Filter::kHighPass, 7500, 7500));
      s.Add(NoiseBurst(beat * kBeat + kBeat / 2, 0.16f, 0.0005, 0.018, Filter::kHighPass, 7500, 7500));
    }
  };
  const auto pluck = [](Synth& s) {
    // The pluck walks up the chord on the off-beats, an octave above the pad.
    for (int beat = 0; beat < 4 * kBars; ++beat) {
      const double freq = kChords[beat / 4].pad[beat % 3] * 2.0;
      Synth::Tone note = Note(beat * kBeat + kBeat / 2, 0.45, freq, 0.13f, Wave::kTriangle);
      note.env = {.attack = 0.003, .hold = 0.0, .decay = 0.12, .release = 0.05};
      s.Add(note);
    }
  };

  constexpr int kStems = kBars + 4;
  const auto make = [&](Synth& stem, int i) {
    if (i < kBars) {
      pad(stem, i);
    } else if (i == kBars) {
      bass(stem);
    } else if (i == kBars + 1) {
      drums(stem);
    } else if (i == kBars + 2) {
      hats(stem);
    } else {
      pluck(stem);
    }
  };
  // A few stems at a time, each summed into the first as soon as it is made, in the stems' order (the
  // same sum, to the bit, as summing all of them at the end): every stem is the loop's whole length, and
  // all of them at once would be the largest block of memory the game ever asks for, at a level's start.
  constexpr int kAtOnce = 3;
  Synth mix(kBars * kBar, 503, /*loop=*/true);  // stem 0
  std::vector<Synth> batch;
  batch.reserve(kAtOnce);
  for (int first = 0; first < kStems;) {
    const int count = std::min(kAtOnce, kStems - first);
    batch.clear();
    for (int i = std::max(first, 1); i < first + count; ++i)
      batch.emplace_back(kBars * kBar, static_cast<std::uint32_t>(503 + i), /*loop=*/true);
    ParallelFor(count, [&](int k) {
      const int i = first + k;
      make(i == 0 ? mix : batch[static_cast<std::size_t>(i - std::max(first, 1))], i);
    });
    for (const Synth& stem : batch)
      mix.Add(stem);
    first += count;
  }
  batch.clear();
  mix.Reverb(0.22f, 1.4, 4000);
  // Mastered like a bed: the saturation takes the kick's peaks down toward the pad, so the loop can sit
  // loud (about -20 dBFS RMS in a level) and still leave the gunshots' peaks well above its own.
  mix.Drive(1.8f);
  return mix.Finish("music_loop", 0.6f);
}

}  // namespace

// [SECTION] The library

namespace {

using Maker = Clip (*)();
// In kNames order.
constexpr Maker kMakers[] = {ShotSniper,   ShotMarksman, ShotRifle, ShotSmg,     ShotShotgun, ShotHeavy,
                             ShotSilenced, EmptyClick,   Reload,    ReloadShell, Bolt,        Beep,
                             Click,        Explosion,    Alarm,     Win,         Lose,        HitMarker,
                             Footstep,     MusicLoop,    Headshot,  PlayerHit,   Shout};
static_assert(std::size(kMakers) == ClipLibrary::kNames.size());

}  // namespace

std::size_t ClipLibrary::IndexOf(const Clip& clip) const {
  const std::less<const Clip*> before;
  const Clip* first = clips_.data();
  if (before(&clip, first) || !before(&clip, first + clips_.size())) return clips_.size();
  return static_cast<std::size_t>(&clip - first);
}

ClipLibrary::ClipLibrary()
    : once_(std::make_unique<std::once_flag[]>(kNames.size())),
      made_(std::make_unique<std::atomic<bool>[]>(kNames.size())) {
  clips_.resize(kNames.size());
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    clips_[i].name = std::string(kNames[i]);
    clips_[i].declaredFrames = kFrames[i];
  }
}

void ClipLibrary::Make(const Clip& clip) const {
  const std::size_t index = IndexOf(clip);
  if (index >= clips_.size()) return;  // not one of ours: a test's own clip carries its samples
  std::call_once(once_[index], [this, index] {
    Clip made = kMakers[index]();
    clips_[index].samples = std::move(made.samples);
    made_[index].store(true, std::memory_order_release);
  });
}

void ClipLibrary::MakeAll() const {
  // The longest to make go first, so no thread is left with a long job at the end.
  static constexpr int kOrder[] = {19, 13, 15, 0,  5, 14, 16, 1, 4,  2,  8, 10,
                                   3,  6,  22, 20, 9, 21, 18, 7, 11, 17, 12};
  static_assert(std::size(kOrder) == kNames.size());
  ParallelFor(static_cast<int>(kNames.size()),
              [this](int i) { Make(clips_[static_cast<std::size_t>(kOrder[i])]); });
}

bool ClipLibrary::Made(const Clip& clip) const {
  const std::size_t index = IndexOf(clip);
  return index >= clips_.size() || made_[index].load(std::memory_order_acquire);
}

const Clip* ClipLibrary::Find(std::string_view name) const {
  for (const Clip& clip : clips_) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

}  // namespace audio
