#pragma once
// A small level for the NPC and damage components: ground, walls, a player stand-in (the real
// PlayerController on a capsule, tagged "Player" on layer 11) and enemies built the way an enemy template
// is authored (AI, attacker and damage receiver switched off, a head zone below the body).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/GameExports.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/NpcAttacker.h"
#include "platform/fps/PatrolRoute.h"
#include "platform/fps/PlayerController.h"
#include "platform/physics/Physics.h"
#include "support/FreshState.h"

namespace npctest {

using math::Vec3;

inline constexpr float kDt = 1.0f / 60.0f;

struct Enemy {
  engine::GameObject* object = nullptr;
  fps::NpcAi* ai = nullptr;
  fps::NpcAttacker* attacker = nullptr;
  fps::DamageReceiver* body = nullptr;
  fps::DamageReceiver* head = nullptr;
};

class NpcFixture : public testsupport::FreshStateFixture {
 protected:
  // A solid box; built inactive so its body is made with the final size.
  engine::GameObject* Box(const std::string& name, Vec3 position, Vec3 size, int layer = physics::kWorld) {
    engine::GameObject* o = eng().CreateObject(name);
    o->SetActive(false);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    o->AddComponent<physics::BoxCollider>()->size = size;
    o->SetActive(true);
    return o;
  }
  engine::GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {400, 1, 400}); }

  // The player stand-in: the framework's PlayerController on a capsule with its feet at `at`.
  fps::PlayerController* Player(Vec3 at) {
    engine::GameObject* o = eng().CreateObject("Player");
    o->SetActive(false);
    o->SetTag("Player");
    o->SetLayer(physics::kPlayer);
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<physics::CharacterController>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    auto* controller = o->AddComponent<fps::PlayerController>();
    o->SetActive(true);
    return controller;
  }

  // An enemy with its feet at `at`, looking along `facing` (yaw degrees), everything switched off.
  Enemy MakeEnemy(Vec3 at, float facing = 0, const std::string& name = "Enemy") {
    Enemy e;
    e.object = eng().CreateObject(name);
    e.object->SetActive(false);
    e.object->SetLayer(physics::kEnemy);
    e.object->SetTag("Flesh");
    e.object->transform().SetPosition(at);
    e.object->transform().SetRotation(math::Euler(0, facing, 0));
    auto* capsule = e.object->AddComponent<physics::CharacterController>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    e.body = e.object->AddComponent<fps::DamageReceiver>();
    e.body->SetEnabled(false);
    e.ai = e.object->AddComponent<fps::NpcAi>();
    e.ai->SetEnabled(false);
    e.attacker = e.object->AddComponent<fps::NpcAttacker>();
    e.attacker->SetEnabled(false);
    e.attacker->accuracy = 1;

    engine::GameObject* head = eng().CreateObject("Head", e.object);
    head->SetLayer(physics::kEnemy);
    head->SetTag("Flesh");
    head->transform().localPosition = {0, 1.65f, 0};
    head->AddComponent<physics::SphereCollider>()->radius = 0.15f;
    e.head = head->AddComponent<fps::DamageReceiver>();
    e.head->kind = fps::DamageKind::BodyPart;
    e.head->isHead = true;
    e.head->damageMultiplier = 4;
    e.object->SetActive(true);
    return e;
  }
  // What the enemy population does to bring an enemy to life.
  static void SwitchOn(const Enemy& e) {
    e.ai->SetEnabled(true);
    e.body->SetEnabled(true);
    e.attacker->SetEnabled(true);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      eng().Frame(kDt);
  }
  void RunSeconds(float seconds) { Run(static_cast<int>(seconds / kDt + 0.5f)); }
  template <class F>
  bool RunUntil(F done, float seconds) {
    const int limit = static_cast<int>(seconds / kDt);
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      eng().Frame(kDt);
    }
    return done();
  }
  static float Flat(Vec3 a, Vec3 b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

  engine::Engine& eng() { return *engine_; }
  // Replaces the engine (and so the whole level) with a fresh one, for table cases.
  void NewLevel() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
  }

  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

}  // namespace npctest
