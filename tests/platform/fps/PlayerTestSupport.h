#pragma once
// A small world for the player's framework components: the shared player rig with a body model, a ground
// box and a HUD handed over through the export table.
#include "platform/fps/ThirdPersonBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/PlayerRig.h"

namespace fpstest {

using rigtest::kDt;

// The player with a body model beside the camera.
inline engine::Json PlayerTemplate() {
  rigtest::RigParts parts;
  parts.rootChildren = engine::Json::parse(
      R"([{"name": "Body", "components": [{"type": "ThirdPersonBody"}, {"type": "Renderer", "mesh": "Capsule"}]}])");
  return rigtest::PlayerRig(parts);
}

class PlayerFixture : public rigtest::PlayerRigFixture {
 protected:
  void SetUp() override {
    PlayerRigFixture::SetUp();
    eng.content().AddTemplate("TestPlayer", PlayerTemplate());
  }

  // Builds a HUD and hands it to the player through the export table.
  void Hud() {
    engine::GameObject* canvas = eng.CreateObject("Canvas");
    auto child = [&](const char* name) { return eng.CreateObject(name, canvas); };
    hud.canvasObj = canvas;
    hud.healthUiObj = child("Health");
    hud.healthUiObj->AddComponent<ui::Text>();
    hud.ammoUiObj = child("Ammo");
    hud.ammoUiObj->AddComponent<ui::Text>();
    hud.painFadeObj = child("PainFade");
    hud.painFadeObj->AddComponent<ui::Image>();
    hud.hitmarkerUiObj = child("HitMarker");
    hud.waveUiObj = child("Wave");
    hud.warmupUiObj = child("Warmup");
    hud.hungerUiObj = child("Hunger");
    hud.hungerUiObj->AddComponent<ui::Text>();
    hud.crosshairUiObj = child("Crosshair");
    hud.levelLoadFadeObj = child("LevelLoadFade");
    hud.levelLoadFadeObj->AddComponent<ui::Image>();
    hud.levelLoadFadeObj->SetActive(false);
    fps::Exports().hud = [this]() -> std::optional<fps::HudRefs> { return hud; };
  }

  // Instances the player with its feet at `at` and looks up its components.
  engine::GameObject* Spawn(math::Vec3 at = {0, 0, 0}) {
    Bind(eng.Instantiate(*eng.content().FindTemplate("TestPlayer"), nullptr, at));
    return player;
  }

  fps::HudRefs hud;
};

}  // namespace fpstest
