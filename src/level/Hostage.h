#pragma once
// Hostage: the hostage-rescue objective. Its object carries the trigger volume the player walks into.
//
// A body tagged "Player" entering the volume without the key shows `msg` for 5 seconds through the level
// run controller; with the key (Key sets `haveKey`) it sets the trigger "Free" on `hostageAnim`, hides the
// hostage's own object (so freeing happens once) and schedules the level-complete end 3 seconds later.
// Other bodies change nothing.
//
// Scene set-up: `hostageAnim` belongs to the hostage character, which must not sit under this component's
// object: hiding that object would deactivate the animator (and reset it) before "Free" plays.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/engine/Registry.h"

namespace game {

class Hostage : public engine::Component {
 public:
  bool haveKey = false;
  engine::Ref<anim::Animator> hostageAnim;
  // Not used by any step.
  engine::Ref<anim::Animator> doorAnim;
  std::string msg = "Please find key to release me.";

  static constexpr float kHintSeconds = 5;
  static constexpr float kCompleteDelay = 3;

  void OnTriggerEnter(physics::Collider& other) override;
  void FoundKey() { haveKey = true; }

  static void Describe(engine::TypeBuilder<Hostage>& b) {
    b.Field("haveKey", &Hostage::haveKey)
        .Field("hostageAnim", &Hostage::hostageAnim)
        .Field("doorAnim", &Hostage::doorAnim)
        .Field("msg", &Hostage::msg);
    b.Op("FoundKey", &Hostage::FoundKey);
  }
};

}  // namespace game
