#pragma once
// Every sound of the game, synthesized at start-up (the game ships no audio files).
//
// Contract:
// - The constructor builds all of kNames, deterministically (seeded noise): two libraries hold
//   bit-identical samples. The clips are made on up to one thread per core, all joined before it
//   returns; in an optimized build it takes some tens of milliseconds.
// - Every clip is mono at Clip::kDefaultSampleRate, starts and ends at silence (no click when played or
//   cut) and peaks at or below 1. "music_loop" and "alarm" loop without a seam.
// - Find() pointers stay valid for the library's life, also across a move of the library.
// - Gunshots are named "shot_" + the weapon's sound kind: sniper, marksman, rifle, smg, shotgun, heavy,
//   silenced.
#include "platform/audio/Clip.h"

#include <array>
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

 private:
  std::vector<Clip> clips_;  // in kNames order
};

}  // namespace audio
