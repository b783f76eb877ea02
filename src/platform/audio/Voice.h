#pragma once
// A handle to one voice of the Mixer, returned by Play() and PlayOneShot().
//
// A handle stays harmless after its voice ended or was stopped: the slot's generation moves on, so every
// Mixer call with a stale handle does nothing and every query answers "not playing". A default-made
// handle names no voice.
#include <cstdint>

namespace audio {

struct Voice {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: no voice

  // Whether the Mixer ever issued this handle; says nothing about whether it still plays.
  bool Issued() const { return generation != 0; }
  friend bool operator==(const Voice&, const Voice&) = default;
};

}  // namespace audio
