#pragma once
// The shared player rig with the weapon's framework partners (CamAndWeapAnims on the camera,
// ViewModelController and WeaponPivotControl on the weapon holder) and a stand-in weapon that hands its
// configuration over the way the game's weapon component does.
#include "platform/fps/CamAndWeapAnims.h"
#include "platform/fps/ViewModelController.h"
#include "platform/fps/WeaponConfigSource.h"
#include "platform/fps/WeaponPivotControl.h"
#include "support/PlayerRig.h"

namespace vmtest {

using rigtest::kDt;

// A weapon as the framework sees it: a slot and a configuration source.
class StandInWeapon : public engine::Component, public fps::WeaponSlot, public fps::WeaponConfigSource {
 public:
  fps::WeaponFrameworkConfig config;
  StandInWeapon() { config.unarmed = false; }
  void GetFrameworkConfig(fps::WeaponFrameworkConfig& out) const override { out = config; }
};

// The rig with the weapon's partners, an unarmed slot and one rifle slot.
inline engine::Json PlayerWithWeapon() {
  rigtest::RigParts parts;
  parts.cameraComponents = engine::Json::parse(
      R"([{"type": "Camera", "fieldOfView": 60}, {"type": "CameraRig", "defaultFov": 60, "zoomFov": 20},
          {"type": "CamAndWeapAnims"}])");
  parts.holderComponents = engine::Json::parse(
      R"([{"type": "WeaponInventory"}, {"type": "ViewModelController"}, {"type": "WeaponPivotControl"}])");
  parts.holderChildren = engine::Json::parse(R"([{"name": "Unarmed"}, {"name": "Rifle"}])");
  return rigtest::PlayerRig(parts);
}

class PlayerWithWeaponFixture : public rigtest::PlayerRigFixture {
 public:
  void SetUp() override {
    PlayerRigFixture::SetUp();
    eng.content().AddTemplate("PlayerWithWeapon", PlayerWithWeapon());
    Ground();
    Bind(eng.Instantiate(*eng.content().FindTemplate("PlayerWithWeapon")));
    anims = player->GetComponentInChildren<fps::CamAndWeapAnims>();
    holder = player->Find("MainCamera/WeaponHolder");
    viewModel = holder->GetComponent<fps::ViewModelController>();
    pivot = holder->GetComponent<fps::WeaponPivotControl>();
    // The stored weapon index 0 draws slot 1 first.
    weapon = holder->Find("Rifle")->AddComponent<StandInWeapon>();
  }

  // The nearest whole number of frames to `seconds`.
  void RunSeconds(float seconds) { Run(static_cast<int>(seconds / kDt + 0.5f)); }

  engine::GameObject* holder = nullptr;
  fps::CamAndWeapAnims* anims = nullptr;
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
