#pragma once
// A small world for the player's framework components: a ground box, a HUD handed over through the
// export table, a fresh in-memory store, and a player template instanced from JSON.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/InputState.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/ThirdPersonBody.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/store/DefaultStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace fpstest {

inline constexpr float kDt = 1.0f / 60.0f;

// The player as a level's content would make it: capsule and controllers on the root (feet at its
// origin), the camera below it with the weapon holder, and a body model.
inline engine::Json PlayerTemplate() {
  return engine::Json::parse(R"({
    "name": "Player",
    "components": [
      {"type": "CharacterController", "radius": 0.4, "height": 2, "center": [0, 1, 0]},
      {"type": "InputState"},
      {"type": "PlayerController"},
      {"type": "MovementController"},
      {"type": "MouseLook", "degreesPerCount": 0.1}
    ],
    "children": [
      {"name": "MainCamera", "position": [0, 1.7, 0],
       "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 1000},
                      {"type": "CameraRig", "defaultFov": 60, "zoomFov": 20}],
       "children": [{"name": "WeaponHolder", "components": [{"type": "WeaponInventory"}]}]},
      {"name": "Body", "components": [{"type": "ThirdPersonBody"}, {"type": "Renderer", "mesh": "Capsule"}]}
    ]
  })");
}

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
    savedExports = fps::Exports();
    fps::Exports() = {};
    eng.content().AddTemplate("TestPlayer", PlayerTemplate());
  }
  void TearDown() override {
    fps::Exports() = savedExports;
    store::SetDefaultStore(nullptr);
  }

  engine::GameObject* Ground() {
    engine::GameObject* ground = eng.CreateObject("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    ground->AddComponent<physics::BoxCollider>()->size = {200, 1, 200};
    return ground;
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
    player = eng.Instantiate(*eng.content().FindTemplate("TestPlayer"), nullptr, at);
    controller = player->GetComponent<fps::PlayerController>();
    movement = player->GetComponent<fps::MovementController>();
    look = player->GetComponent<fps::MouseLook>();
    rig = player->GetComponentInChildren<fps::CameraRig>();
    camera = rig->gameObject().GetComponent<render::Camera>();
    inventory = player->GetComponentInChildren<fps::WeaponInventory>();
    return player;
  }

  void Input(const input::ScriptedInput& s) { eng.Get<input::InputModule>().SetScripted(s); }
  void NoInput() { eng.Get<input::InputModule>().ClearScripted(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      eng.Frame(kDt);
  }
  // Runs frames until `done` holds (at most `limit`); returns whether it held.
  template <class F>
  bool RunUntil(F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      eng.Frame(kDt);
    }
    return done();
  }

  engine::Engine eng;
  fps::GameExports savedExports;
  fps::HudRefs hud;
  engine::GameObject* player = nullptr;
  fps::PlayerController* controller = nullptr;
  fps::MovementController* movement = nullptr;
  fps::MouseLook* look = nullptr;
  fps::CameraRig* rig = nullptr;
  render::Camera* camera = nullptr;
  fps::WeaponInventory* inventory = nullptr;
};

}  // namespace fpstest
