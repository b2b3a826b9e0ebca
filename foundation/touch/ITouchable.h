#pragma once
#include <memory>

#include "engine/core/Object.h"

/// A world object a finger can land on; the scene touch controller asks it which of several wins.
class ITouchable {
public:
    virtual ~ITouchable() = default;
    /// Higher wins when several objects lie under one finger.
    virtual int GetPriority() = 0;
};

/// A weak reference to an object known by one of its contracts (IDraggable, IClickable). Tests
/// false once the engine object behind it is destroyed; an implementer that is not an engine
/// object stays referenced until reset.
template <class T>
class TouchableRef {
public:
    TouchableRef() = default;
    TouchableRef(std::nullptr_t) {}
    TouchableRef(T* target) : target_(target) {
        if (auto* object = dynamic_cast<const engine::Object*>(target)) {
            life_ = object->Life();
            tracked_ = true;
        }
    }

    /// The target, or nullptr once it is gone.
    T* get() const { return target_ && !(tracked_ && life_.expired()) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = TouchableRef(); }

    friend bool operator==(const TouchableRef& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::weak_ptr<engine::LifeToken> life_;
    bool tracked_ = false;
};
