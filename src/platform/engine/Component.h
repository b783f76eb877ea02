#pragma once
// Components: the game's behaviour, attached to GameObjects.
//
// Hooks, run by the engine (never call them yourself):
//   OnCreate      once, when the object is first active in the hierarchy, whether or not the component is
//                 enabled. For a loaded scene or an instanced template, every component of the batch gets
//                 OnCreate before any of them gets OnActivate, and both run before Instantiate() returns.
//   OnActivate    every time the component becomes enabled on an object active in the hierarchy.
//   OnDeactivate  every time it stops being so (disabled, object or an ancestor deactivated, destroyed).
//   OnStart       once, before the first Tick: in the start pass at the beginning of the first frame in
//                 which it is enabled on an active object. Components made ready during that pass (spawned
//                 there) get their OnStart in the same pass, after those already pending.
//   Tick, LateTick, FixedTick, OnGui
//                 only for started components enabled on active objects. FixedTick runs once per fixed step
//                 (none while the time scale is 0).
//   OnTriggerEnter
//                 when a body enters a trigger: delivered to the enabled components of both objects.
//   OnDestroy     once, when the component or its object is destroyed, if OnCreate had run.
// Every pass visits components by their type's execution order (lower first, default 0), then by creation
// order (which, for loaded content, is the file's depth-first order).
//
// A component is created and owned by its GameObject (AddComponent, content files); never delete one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace gui {
class Gui;
}
namespace physics {
class Collider;
}

namespace engine {

class Engine;
class GameObject;
class Transform;
class TypeInfo;
struct ScheduledCall;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  // The registered type (fields, operations, execution order), or nullptr for an unregistered type.
  const TypeInfo* Type() const { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnStart() {}
  // The base versions of these four only note that the type does not use them, so the engine stops calling
  // them for this component (an idle component costs nothing per frame). Never call them from an override.
  virtual void Tick() { unusedHooks_ |= 1u; }
  virtual void LateTick() { unusedHooks_ |= 2u; }
  virtual void FixedTick() { unusedHooks_ |= 4u; }
  virtual void OnGui(gui::Gui&) { unusedHooks_ |= 8u; }
  virtual void OnTriggerEnter(physics::Collider&) {}
  virtual void OnDestroy() {}

  // --- timed sequences ---------------------------------------------------------------------------------
  // Runs the sequence's first step at once. Refused (logged) while the object is inactive in the hierarchy
  // or the component is destroyed or being destroyed (its OnDestroy): such a sequence would be stopped
  // before it could resume, or outlive the component.
  void StartSequence(std::string name, Sequence sequence);
  // Stops every running sequence of that name started on this component.
  void StopSequence(std::string_view name);
  void StopAllSequences();
  bool IsSequenceRunning(std::string_view name) const;
  int RunningSequenceCount() const;

  // --- scheduled calls (scaled time; they survive deactivation and disabling, end with the component) -----
  // Runs the registered operation `operation` (no arguments) once after `delay` scaled seconds.
  void Invoke(std::string_view operation, float delay);
  // Runs `call` once after `delay` scaled seconds under `name` (cancellable by that name). Refused (logged)
  // once the component's destruction began.
  void Schedule(std::string name, float delay, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  int order_ = 0;
  std::uint64_t serial_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool activated_ = false;  // OnActivate ran without a matching OnDeactivate
  bool started_ = false;
  bool startQueued_ = false;
  bool inLive_ = false;
  unsigned unusedHooks_ = 0;  // bit per per-frame hook the type leaves to the base
  bool destroying_ = false;
  bool ranSequence_ = false;  // counted in the engine's sequenceOwners_
  std::vector<std::shared_ptr<detail::SequenceState>> sequences_;
  std::vector<std::shared_ptr<ScheduledCall>> calls_;
};

}  // namespace engine
