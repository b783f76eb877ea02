#pragma once
// Frame time as the game sees it. Owned by the Engine; read through Engine::time().
#include <cstdint>

namespace engine {

struct Time {
  // Seconds of scaled game time since the engine started (double so that long sessions keep precision).
  double time = 0;
  // Scaled seconds of this frame; inside a fixed step it reads fixedDeltaTime, like every fixed hook expects.
  float deltaTime = 0;
  // Real seconds of this frame, capped at maximumDeltaTime (a stall never turns into a huge step).
  float unscaledDeltaTime = 0;
  // deltaTime smoothed over recent frames (exponential, factor 0.2), for camera work that dislikes spikes.
  float smoothDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  // Global, survives scene loads. 0 holds game time, fixed steps, timed sequences and scheduled calls.
  float timeScale = 1;
  // Scaled seconds since the last scene load completed.
  double timeSinceLevelLoad = 0;
  double unscaledTime = 0;
  // Number of the frame being run (the first Frame() is frame 1).
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
