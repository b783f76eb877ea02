#pragma once
// ThirdPersonBody: the player's body model, seen only in third person. Sits on the body object below the
// player; every render::Renderer on it and below it is enabled exactly while the CameraRig is in third
// person (checked in OnStart and every LateTick, switched only on a change). The weapon's flashlight
// reads its placement.
//
// Content: {"type": "ThirdPersonBody"}
#include "platform/engine/Registry.h"

namespace fps {

class CameraRig;

class ThirdPersonBody : public engine::Component {
 public:
  // Found through the PlayerController above when not set.
  engine::Ref<CameraRig> cameraRig;
  // Whether the body is shown now.
  bool visible = false;

  void OnStart() override;
  void LateTick() override;

  static void Describe(engine::TypeBuilder<ThirdPersonBody>& b);

 private:
  void Show(bool show);
  bool applied_ = false;
};

}  // namespace fps
