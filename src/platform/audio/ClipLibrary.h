#pragma once
// Every sound of the game, synthesized when first needed (the game ships no audio files).
//
// Contract:
// - The constructor only lists kNames with their exact lengths (kFrames); no sample is made. Make()
//   synthesizes one clip's samples, MakeAll() every clip on up to one thread per core. Both may be called
//   from any thread and at any time: each clip is made once, and a caller that finds it being made waits
//   for it. A clip's samples never change after they are made.
// - Synthesis is deterministic (seeded noise): two libraries hold bit-identical samples.
// - Every clip is mono at Clip::kDefaultSampleRate, starts and ends at silence (no click when played or
//   cut) and peaks at or below 1. "music_loop" and "alarm" loop without a seam.
// - Find() pointers stay valid for the library's life, also across a move of the library.
// - Gunshots are named "shot_" + the weapon's sound kind: sniper, marksman, rifle, smg, shotgun, heavy,
//   silenced.
#include "platform/audio/Clip.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace audio {

class ClipLibrary {
 public:
  static constexpr std::array<std::string_view, 23> kNames = {
      "shot_sniper",   "shot_marksman", "shot_rifle", "shot_smg",     "shot_shotgun", "shot_heavy",
      "shot_silenced", "empty_click",   "reload",     "reload_shell", "bolt",         "beep",
      "click",         "explosion",     "alarm",      "win",          "lose",         "hit_marker",
      "footstep",      "music_loop",    "headshot",   "player_hit",   "shout"};

  // Each clip's length in frames at Clip::kDefaultSampleRate, in kNames order: what its synthesis makes.
  static constexpr std::array<std::size_t, 23> kFrames = {
      91200, 62400,  36000, 19200, 52800,  72000, 14400, 5760,   57600, 16800, 38400, 6720,
      1680,  144000, 96000, 86400, 110400, 3840,  12000, 384000, 24000, 16800, 28800};

  ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;
  ClipLibrary(ClipLibrary&&) = default;
  ClipLibrary& operator=(ClipLibrary&&) = default;

  // The clip of that exact name, or null.
  const Clip* Find(std::string_view name) const;
  // The catalogue, in kNames order.
  std::span<const std::string_view> Names() const { return kNames; }
  const std::vector<Clip>& Clips() const { return clips_; }

  // Makes the samples of `clip` (one of this library's) unless they are made already.
  void Make(const Clip& clip) const;
  void MakeAll() const;
  bool Made(const Clip& clip) const;

 private:
  std::size_t IndexOf(const Clip& clip) const;  // clips_.size() for a clip not in this library

  mutable std::vector<Clip> clips_;  // in kNames order; samples filled in by Make()
  std::unique_ptr<std::once_flag[]> once_;
  std::unique_ptr<std::atomic<bool>[]> made_;
};

}  // namespace audio
