#pragma once
// Render state for the front end: the live renderers, lights, cameras and particle emitters, tracers, the
// quality level and the scene's environment. Drawing itself lives in the desktop front end, which reads
// these lists in its OnDraw; headless runs keep the same state so every rule can be tested without a GPU.
//
// Contract:
// - A component is listed from its OnActivate to its OnDeactivate: exactly while it is enabled on an object
//   active in the hierarchy. Lists keep activation order; nothing in them is ever destroyed.
// - OnLateFrame (after LateTick, each frame) steps every listed ParticleEmitter and ages the tracers by the
//   frame's scaled delta, so effects freeze while the time scale is 0.
// - The module outlives every component (the engine destroys objects before modules).
// - `quality`, `view` and `environment` survive scene loads; tracers are cleared when a scene load completes.
// - The view camera (SetViewCamera) is cleared when that camera stops being listed.
#include <span>
#include <vector>

#include "platform/engine/Module.h"
#include "platform/engine/Random.h"
#include "platform/render/Environment.h"
#include "platform/render/Quality.h"
#include "platform/render/Tracer.h"
#include "platform/render/ViewOptions.h"

namespace engine {
class Engine;
}

namespace render {

class Camera;
class Light;
class ParticleEmitter;
class Renderer;

class RenderModule : public engine::Module {
 public:
  static constexpr std::size_t kMaxTracers = 256;

  explicit RenderModule(engine::Engine& engine);

  Quality quality;
  Environment environment;
  ViewOptions view;
  // A front end draws the 3D view (the window and the browser set it once they can draw). What exists only
  // to be watched and would change the game's pace — the last kill's slow motion — happens only then, so a
  // headless run plays the same frames and game time as before that moment existed.
  bool presented = false;

  // A camera that takes the view over from the main camera for a moment (the last kill seen from beside
  // its bullet, the player's fall), or none. Only the front end draws through it: every game rule (aim,
  // sight lines, the bot, the crosshair) keeps the main camera. The camera must be listed (enabled on an
  // active object); a later call replaces an earlier one.
  void SetViewCamera(Camera* camera) { viewCamera_ = camera; }
  // Gives the view back when `camera` still holds it (another moment may have taken it since).
  void ReleaseViewCamera(const Camera* camera) {
    if (viewCamera_ == camera) viewCamera_ = nullptr;
  }
  Camera* viewCamera() const { return viewCamera_; }

  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }

  // Shows a tracer for its lifetime. Beyond kMaxTracers live ones, the oldest gives way.
  void AddTracer(const Tracer& tracer);
  std::span<const Tracer> tracers() const { return tracers_; }

  // The effects' own random source (never the game's: effects must not shift gameplay draws), with a
  // fixed seed so that headless runs replay exactly.
  engine::Random& random() { return random_; }

  // Called by the components' OnActivate / OnDeactivate.
  void Add(Renderer& r) { renderers_.push_back(&r); }
  void Add(Light& l) { lights_.push_back(&l); }
  void Add(Camera& c) { cameras_.push_back(&c); }
  void Add(ParticleEmitter& e) { emitters_.push_back(&e); }
  void Remove(Renderer& r) { Erase(renderers_, &r); }
  void Remove(Light& l) { Erase(lights_, &l); }
  void Remove(Camera& c) {
    Erase(cameras_, &c);
    ReleaseViewCamera(&c);
  }
  void Remove(ParticleEmitter& e) { Erase(emitters_, &e); }

  void OnLateFrame() override;
  void OnSceneLoaded() override { tracers_.clear(); }

 private:
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (*it == item) {
        list.erase(it);
        return;
      }
  }

  engine::Engine& engine_;
  engine::Random random_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<Tracer> tracers_;
  Camera* viewCamera_ = nullptr;
};

}  // namespace render
