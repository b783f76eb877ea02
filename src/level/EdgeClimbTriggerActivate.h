#pragma once
// EdgeClimbTriggerActivate: any body entering this object's trigger volume switches `triggerToActivate`
// on. There is no tag test and nothing ever switches it off again.
#include "platform/engine/Registry.h"
#include "platform/physics/BoxCollider.h"

namespace game {

class EdgeClimbTriggerActivate : public engine::Component {
 public:
  engine::Ref<physics::BoxCollider> triggerToActivate;

  void OnTriggerEnter(physics::Collider&) override {
    if (triggerToActivate) triggerToActivate->SetEnabled(true);
  }

  static void Describe(engine::TypeBuilder<EdgeClimbTriggerActivate>& b) {
    b.Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
  }
};

}  // namespace game
