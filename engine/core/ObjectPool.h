#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "platform/Log.h"

namespace engine {

/// Reuses engine objects (stamps, platforms, pickups) made from a template instead of creating and
/// destroying them. Get takes the most recently released object, or creates one when none is kept;
/// Release hands an object back, and destroys it instead when `maxSize` are already kept.
/// Kept objects are held weakly: one destroyed elsewhere (a scene change) is dropped, not returned.
template <class T>
class ObjectPool {
    static_assert(std::is_base_of_v<Object, T>, "pools keep engine objects");

public:
    /// How the pool makes, hands out, takes back and disposes of objects; only `create` is required.
    struct Def {
        std::function<T*()> create;
        std::function<void(T*)> onGet;
        std::function<void(T*)> onRelease;
        std::function<void(T*)> onDestroy;
        /// Refuse (and log) releasing an object the pool already keeps.
        bool collectionCheck = true;
        /// Room reserved for kept objects.
        int defaultCapacity = 20;
        /// Most objects kept; a release beyond this destroys the object.
        int maxSize = 10000;
    };

    explicit ObjectPool(Def def) : def_(std::move(def)) { kept_.reserve(std::max(0, def_.defaultCapacity)); }
    ObjectPool(std::function<T*()> create, std::function<void(T*)> onGet = {}, std::function<void(T*)> onRelease = {},
               std::function<void(T*)> onDestroy = {}, bool collectionCheck = true, int defaultCapacity = 20,
               int maxSize = 10000)
        : ObjectPool(Def{std::move(create), std::move(onGet), std::move(onRelease), std::move(onDestroy),
                         collectionCheck, defaultCapacity, maxSize}) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// A kept object, or a new one; nullptr only when `create` gives none (logged).
    T* Get() {
        T* object = nullptr;
        while (!object && !kept_.empty()) {
            object = kept_.back().get();
            kept_.pop_back();
            if (!object) --countAll_;  // destroyed while kept
        }
        if (!object) {
            object = def_.create ? def_.create() : nullptr;
            if (!object) {
                platform::Log::Error("ObjectPool: the create callback gave no object.");
                return nullptr;
            }
            ++countAll_;
        }
        if (def_.onGet) def_.onGet(object);
        return object;
    }

    /// Hands `object` back: onRelease, then kept, or onDestroy when the pool is full.
    void Release(T* object) {
        if (!object) return;
        if (def_.collectionCheck && Keeps(object)) {
            platform::Log::Error("Trying to release an object that has already been released to the pool.");
            return;
        }
        if (def_.onRelease) def_.onRelease(object);
        Drop();
        if (static_cast<int>(kept_.size()) < def_.maxSize) {
            kept_.emplace_back(object);
        } else {
            --countAll_;
            if (def_.onDestroy) def_.onDestroy(object);
        }
    }

    /// Destroys every kept object (onDestroy) and forgets it.
    void Clear() {
        std::vector<Ref<T>> kept;
        kept.swap(kept_);
        for (auto& ref : kept)
            if (T* object = ref.get(); object && def_.onDestroy) def_.onDestroy(object);
        countAll_ -= static_cast<int>(kept.size());
    }

    /// Objects made by the pool and not destroyed by it (nor found destroyed while kept).
    int CountAll() const { return countAll_; }
    /// Objects handed out and not released.
    int CountActive() const { return countAll_ - CountInactive(); }
    /// Objects kept for reuse.
    int CountInactive() const { return static_cast<int>(kept_.size()); }

private:
    bool Keeps(const T* object) const {
        return std::any_of(kept_.begin(), kept_.end(), [object](const Ref<T>& r) { return r.get() == object; });
    }
    // Forgets kept objects destroyed elsewhere, so they count neither as kept nor as made.
    void Drop() {
        auto gone = std::remove_if(kept_.begin(), kept_.end(), [](const Ref<T>& r) { return !r; });
        countAll_ -= static_cast<int>(kept_.end() - gone);
        kept_.erase(gone, kept_.end());
    }

    Def def_;
    std::vector<Ref<T>> kept_;
    int countAll_ = 0;
};

}  // namespace engine
