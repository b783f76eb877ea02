#pragma once
// The ears of the scene: 3D audio sources are attenuated and panned from this object's placement (its
// position, and its right axis as the right ear). Usually on the main camera.
//
// The AudioModule hears through the first listener that became active and is still active and enabled;
// a second one at the same time is logged (remove it, or disable one). With no listener at all, the
// active object tagged "MainCamera" stands in.
#include "platform/engine/Component.h"

namespace audio {

class AudioModule;

class AudioListener : public engine::Component {
 public:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  AudioModule* module_ = nullptr;  // set while registered with it
};

}  // namespace audio
