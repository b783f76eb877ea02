#pragma once
// Handles to engine-owned objects.
//
// Every GameObject and Component carries a liveness token. A Ref<T> keeps the pointer and a weak view of
// that token; once the object is destroyed (Engine::Destroy, a scene load, engine shutdown) every Ref to it
// reads as none at once, although the memory is only freed at the end of the frame. A Ref never dangles,
// which is what lets a class-wide `static Ref<T> instance` clear itself when its owner goes away.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything the engine owns and hands out references to.
class Object {
 public:
  Object() : token_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // False from the moment the engine destroys it (hooks and lookups skip it), before it is freed.
  bool Alive() const { return token_ != nullptr; }
  const std::shared_ptr<char>& Token() const { return token_; }

 protected:
  friend class Engine;
  void Expire() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* object = nullptr) {
    ptr_ = object;
    token_ = object && object->Token() ? std::weak_ptr<char>(object->Token()) : std::weak_ptr<char>();
    if (object && !object->Token()) ptr_ = nullptr;
  }
  // The object, or nullptr once it was destroyed or when the reference was never set.
  T* Get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace engine
