#pragma once
// Input given by a script rather than a device: a scenario's `input` step, or the autoplay bot.
//
// The fields mirror the step's JSON fields one to one (`move`, `look`, the button booleans, `keys`), so the
// runner fills it with ButtonFromName() and Get(). How the runner plays a step of N frames:
//
//   ScriptedInput s;  ...fill from the step...
//   input.SetScripted(s);            // before the step's first frame
//   for (int i = 0; i < N; ++i) RunFrame();   // each frame's BeginFrame() holds the fields
//   input.ClearScripted();           // after the step: the held buttons report their release next frame
//
// Every button and key the step holds reads pressed in the step's first frame (even when the previous step
// held it too), held in all N frames, and released in the first frame after the step unless the next step
// holds it again. `look` is added in every one of the N frames.
#include "platform/input/Button.h"
#include "platform/math/Math.h"

#include <string>
#include <vector>

namespace input {

struct ScriptedInput {
  math::Vec2 move{0, 0};  // x right, y forward, each clamped to [-1, 1] when applied
  math::Vec2 look{0, 0};  // mouse counts per frame, x right, y up

  bool fire = false, zoom = false, reload = false, crouch = false, jump = false, sprint = false,
       melee = false, fireMode = false, nextWeapon = false, previousWeapon = false, flashlight = false,
       menu = false, grenade = false;

  std::vector<std::string> keys;  // raw keys held, e.g. {"L"}

  bool& Get(Button button);
  bool Get(Button button) const;
};

}  // namespace input
