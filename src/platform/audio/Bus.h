#pragma once

namespace audio {

// The mixer's two buses; each has its own volume under the master volume.
enum class Bus { kEffects, kMusic };

}  // namespace audio
