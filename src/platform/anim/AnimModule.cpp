/*
 * Keeps the active animators and figures in two lists and updates them once per frame. Each
 * entry's slot_ is its index in its list, negative while it is not listed, so removal needs no
 * search. During a frame's pass a removal only leaves a nullptr; the lists are closed up when the
 * pass ends.
 */
#include "platform/anim/AnimModule.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/Figure.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"

namespace anim {

AnimModule::AnimModule(engine::Engine& engine) : engine_(engine) {
  animators_.reserve(64);
}

void AnimModule::Add(Animator& animator) {
  if (animator.slot_ >= 0) return;
  animator.slot_ = static_cast<int>(animators_.size());
  animators_.push_back(&animator);
}

void AnimModule::Remove(Animator& animator) {
  if (animator.slot_ < 0) return;
  animators_[static_cast<std::size_t>(animator.slot_)] = nullptr;
  animator.slot_ = -1;
  holes_ = true;
  // Closing up during the pass would shift later entries down, and the walk would miss one.
  if (!walking_) Compact();
}

std::size_t AnimModule::animatorCount() const {
  return static_cast<std::size_t>(
      std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a != nullptr; }));
}

void AnimModule::Add(Figure& figure) {
  if (figure.slot_ >= 0) return;
  figure.slot_ = static_cast<int>(figures_.size());
  figures_.push_back(&figure);
}

void AnimModule::Remove(Figure& figure) {
  if (figure.slot_ < 0) return;
  figures_[static_cast<std::size_t>(figure.slot_)] = nullptr;
  figure.slot_ = -1;
  holes_ = true;
  if (!walking_) Compact();
}

// Slots must be renumbered after the erase: in [A, nullptr, C], C moves from slot 2 to 1.
void AnimModule::Compact() {
  std::erase(animators_, nullptr);
  for (std::size_t i = 0; i < animators_.size(); ++i)
    animators_[i]->slot_ = static_cast<int>(i);
  std::erase(figures_, nullptr);
  for (std::size_t i = 0; i < figures_.size(); ++i)
    figures_[i]->slot_ = static_cast<int>(i);
  holes_ = false;
}

void AnimModule::OnLateFrame() {
  const float scaled = engine_.time().deltaTime;
  const float unscaled = engine_.time().unscaledDeltaTime;
  walking_ = true;
  // Events may activate or deactivate animators: walk by index over the entries present at the start.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i]) a->Update(a->useUnscaledTime ? unscaled : scaled);
  // Counted after the animators have run, so a figure activated by an animation event is still
  // posed this frame.
  const std::size_t figures = figures_.size();
  const auto* view = engine_.Find<render::RenderModule>();
  const bool looks = view && view->presented;
  for (std::size_t i = 0; i < figures; ++i)
    if (Figure* f = figures_[i]) {
      // A figure without an animator follows scaled time.
      const Animator* a = f->animator.Get();
      f->PoseNow(a && a->useUnscaledTime ? unscaled : scaled, looks);
    }
  walking_ = false;
  if (holes_) Compact();
}

}  // namespace anim
