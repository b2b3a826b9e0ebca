#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

/// Shared between an object and the weak references to it; expires when the object is freed.
struct LifeToken {};

/// Base of everything the engine owns and hands out weak references to (objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique per run, never reused.
    int GetInstanceID() const { return instanceId_; }
    /// True once Destroy was called; the object still works until the end-of-frame sweep.
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

    std::weak_ptr<LifeToken> Life() const { return life_; }

private:
    friend class Engine;
    std::shared_ptr<LifeToken> life_;
    int instanceId_;
    bool markedForDestroy_ = false;
    bool destroyed_ = false;  // teardown started
};

/// Weak reference to an engine object: tests false once the object is destroyed (after the
/// end-of-frame sweep, or at once for DestroyImmediate). Hold these across frames, never raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) life_ = static_cast<const Object*>(object)->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The object, or nullptr once it is gone.
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { ptr_ = nullptr; life_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> life_;
};

}  // namespace engine
