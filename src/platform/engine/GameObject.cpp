/*
 * Scene objects form an ownership tree: a parent holds its children, the engine holds the roots,
 * and parent_ is the plain back pointer that upward walks follow. Activity is computed on demand
 * from the flags along that chain, so changing a flag or a parent compares the state before and
 * after and tells the engine only when it differs. Path() writes the addresses that Find() and
 * FindAmong() read back, with both sides counting live siblings of the same name.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("GameObject '" + name_ + "': layer " + std::to_string(layer) + " is outside 0..31; clamped");
    layer = std::clamp(layer, 0, 31);
  }
  layer_ = layer;
}

// The loop ends with `o` at the root, whose inScene_ has the last word: a tree still being built
// reads as inactive even with every flag set.
bool GameObject::activeInHierarchy() const {
  const GameObject* o = this;
  for (;; o = o->parent_) {
    if (!o->activeSelf_) return false;
    if (!o->parent_) break;
  }
  return o->inScene_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || !Alive()) return;
  // Under an inactive parent only the flag changes; the hooks wait until the ancestors become
  // active.
  bool parentActive = parent_ ? parent_->activeInHierarchy() : inScene_;
  activeSelf_ = active;
  if (!parentActive) return;
  if (active) {
    engine_->OnHierarchyActivated(*this);
  } else {
    engine_->OnHierarchyDeactivated(*this);
  }
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  if (!Alive() || newParent == parent_) return;
  // A cycle would leave the subtree owning itself, and walks up parent_ would never end.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("SetParent: '" + Path() + "' cannot become a child of its own descendant '" +
               newParent->Path() + "'");
    return;
  }
  // Read while the old parent is still linked, since world values and activity depend on it.
  math::Vec3 worldPos = transform_.position();
  math::Quat worldRot = transform_.rotation();
  math::Vec3 worldScale = transform_.lossyScale();
  bool wasActive = activeInHierarchy();

  // `self` is now the owner: leaving before it is pushed into a new list would destroy this
  // object.
  std::unique_ptr<GameObject> self = engine_->DetachFromParent(*this);
  if (!self) return;
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    engine_->rootsForBuild().push_back(std::move(self));
    inScene_ = true;  // a root of the scene now
  }
  if (keepWorld) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    math::Vec3 ps = newParent ? newParent->transform_.lossyScale() : math::Vec3(1);
    // A world scale of 6 under a parent scaled by 2 becomes a local scale of 3.
    transform_.localScale = worldScale / ps;
  }
  // Hooks run last, on the finished tree; a move between two active parents triggers none.
  bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) engine_->OnHierarchyDeactivated(*this);
  if (!wasActive && nowActive) engine_->OnHierarchyActivated(*this);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

std::pair<std::string_view, int> SplitPathSegment(std::string_view segment) {
  if (segment.size() > 3 && segment.back() == ']') {
    auto open = segment.rfind('[');
    if (open != std::string_view::npos) {
      int index = 0;
      auto digits = segment.substr(open + 1, segment.size() - open - 2);
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // The digits must be used up: "Door[2]" gives ("Door", 2), while "Door[2x]" stays a plain
      // name.
      if (ec == std::errc() && ptr == digits.data() + digits.size()) return {segment.substr(0, open), index};
    }
  }
  return {segment, 0};
}

GameObject* FindAmong(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view segment) {
  auto [name, index] = SplitPathSegment(segment);
  int seen = 0;
  for (auto& o : list) {
    if (!o->Alive() || o->name() != name) continue;
    if (seen++ == index) return o.get();
  }
  // A literal name that happens to end in [n].
  if (name != segment)
    for (auto& o : list)
      if (o->Alive() && o->name() == segment) return o.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty segments are skipped, so "A//B" equals "A/B", and an empty path yields this object.
    if (segment.empty()) continue;
    at = FindAmong(at->children_, segment);
    if (!at) return nullptr;
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  std::string segment = name_;
  const std::vector<std::unique_ptr<GameObject>>* siblings = nullptr;
  if (parent_) siblings = &parent_->children_;
  int index = 0;
  if (siblings) {
    for (auto& o : *siblings) {
      if (o.get() == this) break;
      if (o->Alive() && o->name_ == name_) ++index;
    }
  } else {
    index = engine_->RootSiblingIndex(*this);
  }
  // The third live "Door" becomes "Door[2]"; the first gets no suffix.
  if (index > 0) segment += "[" + std::to_string(index) + "]";
  return parent_ ? parent_->Path() + "/" + segment : segment;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::type_index type) {
  Component* raw = component.get();
  // Owner and list entry are set before the engine is told, because that call may run the
  // component's hooks.
  raw->object_ = this;
  components_.push_back(std::move(component));
  engine_->OnComponentAttached(*raw, type);
  return raw;
}

}  // namespace engine
