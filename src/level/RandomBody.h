#pragma once
// RandomBody: gives a body one random material on every activation, so that copies of one template look
// different. Every renderer of `meshes` gets the same material, entry `value` of `mats` (as its first
// material). With no materials to choose from nothing changes.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace game {

class RandomBody : public engine::Component {
 public:
  std::vector<engine::Ref<render::Renderer>> meshes;
  std::vector<render::Material> mats;
  // Index of the material chosen at the last activation.
  int value = 0;

  void OnActivate() override;

  static void Describe(engine::TypeBuilder<RandomBody>& b) {
    b.Field("meshes", &RandomBody::meshes)
        .Field("mats", &RandomBody::mats)
        .Field("value", &RandomBody::value);
  }
};

}  // namespace game
