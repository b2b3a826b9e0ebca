#pragma once

namespace engine {
class Transform;
}
class ItemBase;
class Slot;

/// The slot hint over an item's free place while the child drags an adult, shown only while the
/// item is on screen (the sink and the fridge).
class AdultDropHints {
public:
    bool shown() const { return shown_; }
    /// Each frame: shows when an adult is dragged over a visible item, hides when the drag ends.
    void Update(ItemBase& item, const Slot& slot, engine::Transform* at, bool visible);
    void OnBecameVisible(ItemBase& item, const Slot& slot, engine::Transform* at);
    void OnBecameInvisible(engine::Transform* at);

private:
    void Show(ItemBase& item, const Slot& slot, engine::Transform* at);
    void Hide(engine::Transform* at);
    bool shown_ = false;
};
