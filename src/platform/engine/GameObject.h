#pragma once
// Scene objects: a name, tag, layer, an active flag, a Transform, children and components.
//
// "Active" means active in the hierarchy (its own flag and every ancestor's) unless a name says Self.
// Objects are created and owned by the Engine (CreateObject, Instantiate, scene files) and by their
// parents; never delete one — Engine::Destroy it. Children and components are kept in order; that order is
// the scene order that lookups follow.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class Engine;
class GameObject;

// A path segment "Name[2]" split into ("Name", 2); a plain name (or a malformed index) is index 0.
std::pair<std::string_view, int> SplitPathSegment(std::string_view segment);
// The first live object of `list` matching a path segment "Name" or "Name[n]" (n-th of that name).
GameObject* FindAmong(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view segment);

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Layers are 0..31; a value outside is clamped and logged.
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activation cascades: components of this object and of every child that becomes active in the hierarchy
  // get OnCreate (first time) and OnActivate; deactivation gives OnDeactivate and stops their sequences.
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const { return children_[index].get(); }
  // With no room for another child, makes room for `more` beyond those it has: a wall taking a pool's
  // bullet marks grows its list once, not once per doubling while a fight goes on.
  void MakeRoomForChildren(std::size_t more) {
    if (children_.size() == children_.capacity()) children_.reserve(children_.size() + more);
  }
  // Moves this object under `parent` (nullptr: to the scene's roots) at the end of its child list. With
  // `keepWorld`, the world placement is kept; otherwise the local one. Activation follows the new parent.
  void SetParent(GameObject* parent, bool keepWorld = true);
  bool IsChildOf(const GameObject& ancestor) const;
  // A descendant by relative path "Child/Grandchild"; "Name[1]" is the second sibling of that name.
  GameObject* Find(std::string_view relativePath) const;
  // The path from the root, with [n] suffixes where siblings share a name.
  std::string Path() const;

  // --- components ---------------------------------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), typeid(T));
    return raw;
  }
  // Attaches an already-built component (the content loader's path). Runs its hooks if the object is active.
  Component* Attach(std::unique_ptr<Component> component, std::type_index type);

  std::size_t componentCount() const { return components_.size(); }
  Component* component(std::size_t index) const { return components_[index].get(); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->Alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents<T>(out);
    return out;
  }
  // The same into `out` (cleared first): a caller that keeps its vector allocates only when it grows.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (auto& c : components_)
      if (c->Alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // The first component of type T for which `pred` holds, or nullptr; `pred` must not add or remove
  // components.
  template <class T, class Pred>
  T* FindComponent(Pred pred) const {
    for (auto& c : components_)
      if (c->Alive())
        if (auto* t = dynamic_cast<T*>(c.get()); t && pred(*t)) return t;
    return nullptr;
  }
  // Depth-first from this object (itself first).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (child->Alive())
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into `out` (cleared first): a caller that keeps its vector allocates only when it grows.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Engine;
  friend class Component;
  friend class Content;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (c->Alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_)
      if (child->Alive()) child->CollectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool survivesLoads_ = false;
  bool inScene_ = false;  // meaningful on roots: the tree hangs in the engine's scene (not being built)
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
