#pragma once
// What the weapon and character selection screens share: the showcase camera step and the holding of every
// button while a showcase runs.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

namespace game {

// The camera step: the previous instance in `cam` is destroyed and a new one made from `camera` at the
// anchor's position and rotation, orbiting `viewPos`; so every browse step starts the orbit again from the
// template's view, and exactly one instance lives. Without a template `cam` is left empty.
void ReplaceShowcaseCamera(engine::Engine& engine, engine::Ref<engine::GameObject>& cam,
                           const engine::TemplateRef& camera, const engine::Ref<engine::GameObject>& anchor,
                           const engine::Ref<engine::GameObject>& viewPos);

// Every button active in the scene stops reacting; ReleaseButtons gives them back (those still there).
std::vector<engine::Ref<ui::Button>> HoldButtons(engine::Engine& engine);
void ReleaseButtons(std::vector<engine::Ref<ui::Button>>& held);

}  // namespace game
