#pragma once
// Weak handles to engine objects: a handle to an object that was destroyed reads as none.

#include <memory>

namespace engine {

// Shared life token of one object; handles keep a weak reference to it.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->alive = false; }

  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }
  // From now on handles read as none (the engine calls it when destroying).
  void MarkDead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// A weak handle: reads as null once the object is destroyed (or marked for destruction
// and gone at the end of the frame).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object) token_ = object->Token();
  }

  T* Get() const {
    auto token = token_.lock();
    return token && token->alive ? object_ : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* object_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

}  // namespace engine
