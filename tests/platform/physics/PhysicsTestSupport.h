#pragma once
// A small scene-building fixture for the physics components, and a component that records trigger enters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace physicstest {

using math::Vec3;

// Records every OnTriggerEnter as "receiver<-other" (object names).
class TriggerLog : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(physics::Collider& other) override {
    log->push_back(gameObject().name() + "<-" + other.gameObject().name());
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 50;

  engine::GameObject* Object(const std::string& name, Vec3 position, int layer = physics::kWorld,
                             engine::GameObject* parent = nullptr) {
    engine::GameObject* o = eng.CreateObject(name, parent);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    return o;
  }
  // A box collider of full size `size` on a new object; built inactive, then activated, so that the body
  // is made with the final settings.
  physics::BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, int layer = physics::kWorld,
                            bool trigger = false) {
    engine::GameObject* o = Object(name, position, layer);
    o->SetActive(false);
    auto* box = o->AddComponent<physics::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    o->SetActive(true);
    return box;
  }
  physics::Rigidbody* Ball(const std::string& name, Vec3 position, float radius = 0.5f) {
    engine::GameObject* o = Object(name, position);
    o->SetActive(false);
    o->AddComponent<physics::SphereCollider>()->radius = radius;
    auto* rb = o->AddComponent<physics::Rigidbody>();
    o->SetActive(true);
    return rb;
  }
  TriggerLog* Listen(engine::GameObject& o) {
    auto* l = o.AddComponent<TriggerLog>();
    l->log = &enters;
    return l;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      eng.Frame(kStep);
  }

  engine::Engine eng;
  physics::PhysicsModule& phys = physics::Physics(eng);
  std::vector<std::string> enters;
};

}  // namespace physicstest
