#include "platform/render/RenderModule.h"

#include "platform/engine/Engine.h"
#include "platform/render/ParticleEmitter.h"

namespace render {

RenderModule::RenderModule(engine::Engine& engine) : engine_(engine), random_(0x5eed) {
  tracers_.reserve(kMaxTracers);
  emitters_.reserve(64);
}

void RenderModule::AddTracer(const Tracer& tracer) {
  if (tracers_.size() >= kMaxTracers) tracers_.erase(tracers_.begin());
  tracers_.push_back(tracer);
  tracers_.back().age = 0;
}

void RenderModule::OnLateFrame() {
  const float dt = engine_.time().deltaTime;
  // Stepping never activates or deactivates anything, so the list is stable while it is walked.
  for (ParticleEmitter* e : emitters_)
    e->Step(dt);
  if (dt > 0)
    std::erase_if(tracers_, [dt](Tracer& t) {
      t.age += dt;
      return t.age >= t.lifetime;
    });
}

}  // namespace render
