#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// A registry's list of weak references to components: each object at most once, destroyed ones
/// dropped as the list changes, so a component that never unregistered does no harm.
template <class T>
class RefList {
public:
    /// Adds `item` unless it is there already.
    void Add(T* item) {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
        for (const Ref<T>& r : items_)
            if (r.get() == item) return;
        items_.emplace_back(item);
    }
    void Remove(T* item) {
        std::erase_if(items_, [item](const Ref<T>& r) { return !r || r.get() == item; });
    }
    /// The active and enabled members in creation order, so every pass visits them the same way.
    std::vector<T*> LiveInOrder() const {
        std::vector<T*> live;
        for (const Ref<T>& r : items_)
            if (T* item = r.get(); item && item->isActiveAndEnabled()) live.push_back(item);
        std::sort(live.begin(), live.end(), [](T* a, T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        return live;
    }

    /// Every reference held, in the order added (some may test false).
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace engine
