#pragma once
// Updates every Animator that is enabled on an active object, once per frame in OnLateFrame (after every
// LateTick), in order of activation. Animators activated during the pass (by an animation event) wait for
// the next frame; those deactivated during it are skipped from then on. Then it poses every Figure (the
// bones that carry only looks while the view is drawn).
#include <cstddef>
#include <vector>

#include "platform/engine/Module.h"

namespace engine {
class Engine;
}

namespace anim {

class Animator;
class Figure;

class AnimModule : public engine::Module {
 public:
  explicit AnimModule(engine::Engine& engine);

  void OnLateFrame() override;

  // Called by Animator::OnActivate / OnDeactivate.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  std::size_t animatorCount() const;
  // Called by Figure::OnActivate / OnDeactivate. Figures are posed after every animator has updated.
  void Add(Figure& figure);
  void Remove(Figure& figure);

 private:
  void Compact();

  engine::Engine& engine_;
  std::vector<Animator*> animators_;  // nullptr marks one removed during the pass
  std::vector<Figure*> figures_;      // likewise
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace anim
