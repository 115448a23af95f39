#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

using InstanceId = std::int64_t;

// Base of everything that lives in a scene (nodes and components). Each object has an instance id
// that is never reused during the run and a slot in the handle table, so that stored references can
// be weak handles that read as null once the object is gone.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  InstanceId GetInstanceID() const { return instanceId_; }

  // True from the moment Destroy is called (the object still exists until the end of the frame).
  bool IsMarkedForDestroy() const { return markedForDestroy_; }

 protected:
  void MarkForDestroy() { markedForDestroy_ = true; }

 private:
  template <class T>
  friend class Handle;
  friend class HandleTable;
  friend class Node;
  friend class Engine;

  InstanceId instanceId_;
  std::uint32_t slot_;
  std::uint32_t generation_;
  bool markedForDestroy_ = false;
};

// The slot table behind handles. Main thread only, like the scene graph itself.
class HandleTable {
 public:
  static Object* Lookup(std::uint32_t slot, std::uint32_t generation);
  static std::size_t LiveCount();

 private:
  friend class Object;
  static void Register(Object& object);
  static void Unregister(Object& object);
};

// A weak, generation-checked reference: Get() is null once the target has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Handle(T* target) {        // NOLINT(google-explicit-constructor)
    if (target != nullptr) {
      const Object& object = *target;
      slot_ = object.slot_;
      generation_ = object.generation_;
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}  // NOLINT(google-explicit-constructor)

  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(HandleTable::Lookup(slot_, generation_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Alive and not yet asked to be destroyed: the usual "is this still usable" test.
  bool IsValid() const {
    T* target = Get();
    return target != nullptr && !target->IsMarkedForDestroy();
  }

  void Reset() { slot_ = generation_ = 0; }
  bool operator==(const Handle& other) const { return slot_ == other.slot_ && generation_ == other.generation_; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
