/*
 * Forwards a component's requests to its object and engine: sequences and delayed calls are handed
 * to the engine, while the lists kept here answer which are still running or waiting. Invoke()
 * books through Schedule(), so both are refused once destruction began. Everything that reaches
 * the engine needs an owning object.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}
Engine& Component::engine() const {
  return object_->engine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A component being read from content has no object yet, so only the flag is recorded.
  if (Alive() && object_) object_->engine().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return Alive() && enabled_ && object_ && object_->Alive() && object_->activeInHierarchy();
}

void Component::StartSequence(std::string name, Sequence sequence) {
  engine().StartSequence(*this, std::move(name), std::move(sequence));
}

void Component::StopSequence(std::string_view name) {
  engine().StopSequences(*this, name, false);
}
void Component::StopAllSequences() {
  engine().StopSequences(*this, {}, true);
}

bool Component::IsSequenceRunning(std::string_view name) const {
  // Stopped or finished sequences may still be in the list, so presence alone does not mean
  // running.
  return std::any_of(sequences_.begin(), sequences_.end(),
                     [&](auto& s) { return s->name == name && !s->stopped && !s->finished; });
}

int Component::RunningSequenceCount() const {
  return static_cast<int>(std::count_if(sequences_.begin(), sequences_.end(),
                                        [](auto& s) { return !s->stopped && !s->finished; }));
}

void Component::Invoke(std::string_view operation, float delay) {
  const Operation* op = type_ ? type_->FindOperation(operation) : nullptr;
  // The call is made later with an empty argument list, so an operation with parameters is refused
  // now.
  if (!op || !op->params.empty()) {
    Log::Error("Invoke: " + (type_ ? type_->name : std::string("an unregistered component")) +
               " has no operation '" + std::string(operation) + "' without arguments");
    return;
  }
  Schedule(std::string(operation), delay, [this, op] { op->invoke(*this, {}); });
}

void Component::Schedule(std::string name, float delay, std::function<void()> call) {
  // Once destruction began its calls were cancelled; one booked now (from OnDestroy) would outlive it.
  if (!Alive() || destroying_) {
    Log::Warning("call '" + name + "' not scheduled: its component is being destroyed");
    return;
  }
  calls_.push_back(engine().ScheduleCall(this, std::move(name), delay, std::move(call)));
}

void Component::CancelInvoke(std::string_view name) {
  // The calls are shared pointers: the flag reaches any other holder of the call, which dropping
  // the entry here would not.
  for (auto& c : calls_)
    if (c->name == name) c->cancelled = true;
  std::erase_if(calls_, [](auto& c) { return c->cancelled; });
}

void Component::CancelInvoke() {
  for (auto& c : calls_)
    c->cancelled = true;
  calls_.clear();
}

bool Component::IsInvoking(std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](auto& c) { return c->name == name && !c->cancelled; });
}

}  // namespace engine
