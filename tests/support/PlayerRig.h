#pragma once
// The player's rig as a level's content makes it, for the tests of the framework's player parts and of the
// weapons: capsule, input state, controllers and look on the root (feet at its origin), the camera at eye
// height with the weapon holder under it. Each test folder adds what its parts need (a body, the weapon's
// partners, guns) through RigParts, and the fixture gives a fresh in-memory store and an empty export table.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/InputState.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "support/FreshState.h"

namespace rigtest {

inline constexpr float kDt = 1.0f / 60.0f;

// What a test folder's player has beyond the rig every player has.
struct RigParts {
  std::string cameraName = "MainCamera";
  engine::Json root = engine::Json::object();    // root fields: tag, layer
  engine::Json camera = engine::Json::object();  // camera object fields: tag
  engine::Json cameraComponents = engine::Json::parse(
      R"([{"type": "Camera", "fieldOfView": 60, "farClipPlane": 1000}, {"type": "CameraRig", "defaultFov": 60, "zoomFov": 20}])");
  engine::Json holderComponents = engine::Json::parse(R"([{"type": "WeaponInventory"}])");
  engine::Json holderChildren = engine::Json::array();
  engine::Json rootChildren = engine::Json::array();  // after the camera (a body model)
};

inline engine::Json PlayerRig(const RigParts& parts) {
  engine::Json holder = {{"name", "WeaponHolder"}, {"components", parts.holderComponents}};
  if (!parts.holderChildren.empty()) holder["children"] = parts.holderChildren;
  engine::Json camera = {{"name", parts.cameraName},
                         {"position", {0, 1.7, 0}},
                         {"components", parts.cameraComponents},
                         {"children", engine::Json::array({holder})}};
  camera.update(parts.camera);
  engine::Json player = engine::Json::parse(R"({
    "name": "Player",
    "components": [
      {"type": "CharacterController", "radius": 0.4, "height": 2, "center": [0, 1, 0]},
      {"type": "InputState"},
      {"type": "PlayerController"},
      {"type": "MovementController"},
      {"type": "MouseLook", "degreesPerCount": 0.1}
    ]
  })");
  player.update(parts.root);
  player["children"] = engine::Json::array({camera});
  for (const auto& child : parts.rootChildren)
    player["children"].push_back(child);
  return player;
}

// Public, so that a table of cases can hold lambdas that reach into the fixture.
class PlayerRigFixture : public testsupport::FreshStateFixture {
 public:
  // A solid floor 200 m across with its top at y = 0.
  engine::GameObject* Ground() {
    engine::GameObject* ground = eng.CreateObject("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    ground->AddComponent<physics::BoxCollider>()->size = {200, 1, 200};
    return ground;
  }

  // Looks up the rig's parts on `root`, the player instanced from a PlayerRig.
  void Bind(engine::GameObject* root) {
    player = root;
    controller = player->GetComponent<fps::PlayerController>();
    movement = player->GetComponent<fps::MovementController>();
    look = player->GetComponent<fps::MouseLook>();
    rig = player->GetComponentInChildren<fps::CameraRig>();
    camera = rig ? rig->gameObject().GetComponent<render::Camera>() : nullptr;
    inventory = player->GetComponentInChildren<fps::WeaponInventory>();
  }

  void Input(const input::ScriptedInput& s) { eng.Get<input::InputModule>().SetScripted(s); }
  void NoInput() { eng.Get<input::InputModule>().ClearScripted(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      eng.Frame(kDt);
  }
  // At least `seconds` of frames.
  void RunSeconds(float seconds) { Run(static_cast<int>(std::ceil(seconds / kDt))); }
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
  engine::GameObject* player = nullptr;
  fps::PlayerController* controller = nullptr;
  fps::MovementController* movement = nullptr;
  fps::MouseLook* look = nullptr;
  fps::CameraRig* rig = nullptr;
  render::Camera* camera = nullptr;
  fps::WeaponInventory* inventory = nullptr;
};

}  // namespace rigtest
