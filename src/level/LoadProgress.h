#pragma once
// The loading panels' one step per frame of an asynchronous scene load: the radial follows the load's
// progress and the label shows the progress in whole per cent followed by `suffix` (cut toward zero, so a
// load at 0.899 reads 89, never a rounded 90). At a progress of exactly 0.9 (where the engine holds a load
// until it may activate) the radial fills, the label reads 100 and the new scene is allowed in. A progress
// that passes 0.9 without equalling it keeps the truncated figures until the new scene replaces this one.
#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

inline void ShowLoadProgress(engine::AsyncLoad& load, const engine::Ref<ui::Image>& radial,
                             const engine::Ref<ui::Text>& label, std::string_view suffix) {
  if (radial) radial->SetFillAmount(load.progress);
  if (label)
    label->SetText(std::to_string(static_cast<int>(std::trunc(load.progress * 100))) + std::string(suffix));
  if (load.progress == 0.9f) {
    if (radial) radial->SetFillAmount(1);
    if (label) label->SetText("100" + std::string(suffix));
    load.allowSceneActivation = true;
  }
}

}  // namespace game
