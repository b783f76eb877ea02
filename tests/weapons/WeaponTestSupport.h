#pragma once
// A small level for the weapon: ground, the effects service, and the shared player rig whose weapon holder
// carries the three shared audio sources, the unarmed slot and two guns built from JSON the way content
// builds them. Targets are added in code.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/InputState.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/store/DefaultStore.h"
#include "support/PlayerRig.h"
#include "weapons/WeaponBehavior.h"

namespace weapontest {

using rigtest::kDt;
inline constexpr const char* kHolder = "Player/MainCamera/WeaponHolder";

// A gun as content writes one: the weapon object, its model with an animator, and the muzzle flash
// (a renderer with a "_TintColor") carrying the muzzle light. `extra` adds or overrides fields.
inline engine::Json Gun(const std::string& name, const engine::Json& extra) {
  const std::string base = std::string(kHolder) + "/" + name;
  engine::Json weapon = {{"type", "WeaponBehavior"},
                         {"weaponMesh", base + "/Mesh"},
                         {"muzzleFlash", base + "/Mesh/Muzzle"},
                         {"muzzleLightObj", base + "/Mesh/Muzzle/Light"},
                         {"bulletMask", -1},
                         {"fireSnd", "shot_rifle"},
                         {"reloadSnd", "reload"},
                         {"reloadLastSnd", "bolt"},
                         {"noammoSnd", "empty_click"},
                         {"readySnd", "click"},
                         {"bulletsLeft", 30},
                         {"shotSpread", 0.0},
                         {"tracerDist", 100}};
  engine::Json meshScale = {1, 1, 1};
  for (auto& [key, value] : extra.items())
    if (key == "meshScale")
      meshScale = value;
    else
      weapon[key] = value;
  engine::Json gun = engine::Json{{"name", name},
                                  {"components", engine::Json::array({weapon})},
                                  {"children", engine::Json::array({engine::Json::parse(R"({
          "name": "Mesh", "position": [0.2, -0.2, 0.4],
          "components": [{"type": "Renderer", "mesh": "Cube"}, {"type": "Animator"}],
          "children": [{"name": "Muzzle", "position": [0, 0, 0.6],
                        "components": [{"type": "Renderer", "mesh": "Quad",
                                        "materials": [{"name": "Flash", "blend": "Additive",
                                                       "colors": [{"name": "_TintColor", "value": [1, 1, 1, 0.5]}]}]}],
                        "children": [{"name": "Light", "components": [{"type": "Light", "intensity": 0}]}]}]
        })")})}};
  gun["children"][0]["scale"] = meshScale;
  return gun;
}

// The shared player rig, tagged as the game tags it, with the weapon's partners, the three shared audio
// sources, the unarmed slot and two guns.
inline engine::Json PlayerTemplate(const engine::Json& rifle, const engine::Json& second) {
  rigtest::RigParts parts;
  parts.root = {{"tag", "Player"}, {"layer", 11}};
  parts.camera = {{"tag", "MainCamera"}};
  parts.cameraComponents = engine::Json::parse(
      R"([{"type": "Camera", "fieldOfView": 60, "farClipPlane": 1000},
          {"type": "CameraRig", "defaultFov": 60, "zoomFov": 20, "useBob": false}, {"type": "CamAndWeapAnims"}])");
  parts.holderComponents = engine::Json::parse(R"([{"type": "WeaponInventory", "switchTime": 0.4},
                   {"type": "ViewModelController"},
                   {"type": "WeaponPivotControl"},
                   {"type": "AudioSource", "playOnAwake": false},
                   {"type": "AudioSource", "playOnAwake": false},
                   {"type": "AudioSource", "playOnAwake": false}])");
  parts.holderChildren = engine::Json::array(
      {engine::Json::parse(
           R"({"name": "Unarmed", "components": [{"type": "WeaponBehavior", "unarmed": true}]})"),
       Gun("Rifle", rifle), Gun("Second", second)});
  return rigtest::PlayerRig(parts);
}

class WeaponFixture : public rigtest::PlayerRigFixture {
 protected:
  void SetUp() override {
    PlayerRigFixture::SetUp();
    store::DefaultStore().SetInt("Quality", 5);
  }

  // Loads a level with the player at the origin looking along +Z; `rifle` configures the drawn gun
  // (slot 1), `second` the other one (slot 2). Runs the first frame.
  void Load(const engine::Json& rifle = engine::Json::object(),
            const engine::Json& second = engine::Json::object()) {
    eng.content().AddTemplate("WeaponPlayer", PlayerTemplate(rifle, second));
    engine::Json scene = engine::Json::parse(R"({"objects": [
      {"name": "Canvas", "children": [{"name": "Ammo", "components": [{"type": "Text"}]},
                                      {"name": "AmmoShadow", "components": [{"type": "Text"}]}]},
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
      {"name": "Effects", "components": [{"type": "ImpactEffects"}]},
      {"template": "WeaponPlayer"}
    ]})");
    eng.content().AddScene("StoryOne_Levels", scene);
    fps::Exports().hud = [this]() -> std::optional<fps::HudRefs> {
      fps::HudRefs refs;
      refs.canvasObj = eng.FindObject("Canvas");
      refs.ammoUiObj = eng.FindObject("Canvas/Ammo");
      refs.ammoUiObjShadow = eng.FindObject("Canvas/AmmoShadow");
      return refs;
    };
    ASSERT_TRUE(eng.LoadSceneNow("StoryOne_Levels")) << eng.lastLoadError();
    ASSERT_NE(eng.FindObject("Player"), nullptr);
    Bind(eng.FindObject("Player"));
    effects = eng.FindFirst<fps::ImpactEffects>();
    rifle_ = Weapon("Rifle");
    second_ = Weapon("Second");
    Run(1);
  }

  game::WeaponBehavior* Weapon(const std::string& name) const {
    engine::GameObject* o = eng.FindObject(std::string(kHolder) + "/" + name);
    return o ? o->GetComponent<game::WeaponBehavior>() : nullptr;
  }
  game::WeaponBehavior& rifle() { return *rifle_; }
  game::WeaponBehavior& second() { return *second_; }

  // An enemy body part: a box on the enemy layer, tagged "Flesh", with a character receiver and a
  // switched-on NpcAi that neither sees nor hears.
  fps::DamageReceiver* Enemy(math::Vec3 at, math::Vec3 size = {1, 2, 1}, float hitPoints = 10000) {
    engine::GameObject* e = eng.CreateObject("Enemy");
    e->SetActive(false);
    e->SetTag("Flesh");
    e->SetLayer(physics::kEnemy);
    e->transform().localPosition = at;
    e->AddComponent<physics::BoxCollider>()->size = size;
    auto* receiver = e->AddComponent<fps::DamageReceiver>();
    receiver->hitPoints = hitPoints;
    auto* ai = e->AddComponent<fps::NpcAi>();
    ai->sightRange = 0;
    ai->hearingMultiplier = 0;
    e->SetActive(true);
    physics::Physics(eng).SyncTransforms();
    return receiver;
  }
  engine::GameObject* Box(const std::string& name, math::Vec3 at, math::Vec3 size, int layer = 0,
                          const std::string& tag = "Untagged") {
    engine::GameObject* b = eng.CreateObject(name);
    b->SetActive(false);
    b->SetTag(tag);
    b->SetLayer(layer);
    b->transform().localPosition = at;
    b->AddComponent<physics::BoxCollider>()->size = size;
    b->SetActive(true);
    physics::Physics(eng).SyncTransforms();
    return b;
  }

  void Hold(bool fire) {
    input::ScriptedInput s;
    s.fire = fire;
    Input(s);
  }
  float Now() const { return static_cast<float>(eng.time().time); }

  fps::ImpactEffects* effects = nullptr;
  game::WeaponBehavior* rifle_ = nullptr;
  game::WeaponBehavior* second_ = nullptr;
};

}  // namespace weapontest
