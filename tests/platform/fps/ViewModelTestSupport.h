#pragma once
// A player with the weapon's framework partners (CamAndWeapAnims on the camera, ViewModelController and
// WeaponPivotControl on the weapon holder) and a stand-in weapon that hands its configuration over the
// way the game's weapon component does.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CamAndWeapAnims.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/ViewModelController.h"
#include "platform/fps/WeaponConfigSource.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/fps/WeaponPivotControl.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Physics.h"
#include "platform/store/DefaultStore.h"

namespace vmtest {

inline constexpr float kDt = 1.0f / 60.0f;

// A weapon as the framework sees it: a slot and a configuration source.
class StandInWeapon : public engine::Component, public fps::WeaponSlot, public fps::WeaponConfigSource {
 public:
  fps::WeaponFrameworkConfig config;
  StandInWeapon() { config.unarmed = false; }
  void GetFrameworkConfig(fps::WeaponFrameworkConfig& out) const override { out = config; }
};

inline engine::Json PlayerWithWeapon() {
  return engine::Json::parse(R"({
    "name": "Player",
    "components": [
      {"type": "CharacterController", "radius": 0.4, "height": 2, "center": [0, 1, 0]},
      {"type": "InputState"}, {"type": "PlayerController"}, {"type": "MovementController"},
      {"type": "MouseLook", "degreesPerCount": 0.1}
    ],
    "children": [
      {"name": "MainCamera", "position": [0, 1.7, 0],
       "components": [{"type": "Camera", "fieldOfView": 60}, {"type": "CameraRig", "defaultFov": 60, "zoomFov": 20},
                      {"type": "CamAndWeapAnims"}],
       "children": [{"name": "WeaponHolder",
                     "components": [{"type": "WeaponInventory"}, {"type": "ViewModelController"},
                                    {"type": "WeaponPivotControl"}],
                     "children": [{"name": "Unarmed"}, {"name": "Rifle"}]}]}
    ]
  })");
}

class PlayerWithWeaponFixture : public ::testing::Test {
 public:
  void SetUp() override {
    store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
    savedExports = fps::Exports();
    fps::Exports() = {};
    eng.content().AddTemplate("PlayerWithWeapon", PlayerWithWeapon());
    engine::GameObject* ground = eng.CreateObject("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    ground->AddComponent<physics::BoxCollider>()->size = {200, 1, 200};

    player = eng.Instantiate(*eng.content().FindTemplate("PlayerWithWeapon"));
    controller = player->GetComponent<fps::PlayerController>();
    movement = player->GetComponent<fps::MovementController>();
    look = player->GetComponent<fps::MouseLook>();
    rig = player->GetComponentInChildren<fps::CameraRig>();
    anims = player->GetComponentInChildren<fps::CamAndWeapAnims>();
    holder = player->Find("MainCamera/WeaponHolder");
    inventory = holder->GetComponent<fps::WeaponInventory>();
    viewModel = holder->GetComponent<fps::ViewModelController>();
    pivot = holder->GetComponent<fps::WeaponPivotControl>();
    // The stored weapon index 0 draws slot 1 first.
    weapon = holder->Find("Rifle")->AddComponent<StandInWeapon>();
  }
  void TearDown() override {
    fps::Exports() = savedExports;
    store::SetDefaultStore(nullptr);
  }

  void Input(const input::ScriptedInput& s) { eng.Get<input::InputModule>().SetScripted(s); }
  void NoInput() { eng.Get<input::InputModule>().ClearScripted(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      eng.Frame(kDt);
  }
  void RunSeconds(float seconds) { Run(static_cast<int>(seconds / kDt + 0.5f)); }

  engine::Engine eng;
  fps::GameExports savedExports;
  engine::GameObject* player = nullptr;
  engine::GameObject* holder = nullptr;
  fps::PlayerController* controller = nullptr;
  fps::MovementController* movement = nullptr;
  fps::MouseLook* look = nullptr;
  fps::CameraRig* rig = nullptr;
  fps::CamAndWeapAnims* anims = nullptr;
  fps::WeaponInventory* inventory = nullptr;
  fps::ViewModelController* viewModel = nullptr;
  fps::WeaponPivotControl* pivot = nullptr;
  StandInWeapon* weapon = nullptr;
};

inline void ExpectNear(const math::Vec3& actual, const math::Vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace vmtest
