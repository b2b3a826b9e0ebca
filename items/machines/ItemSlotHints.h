#pragma once
#include <functional>

namespace engine {
class Transform;
}
class ItemBase;
class Slot;

/// Stand-ins for the house's pool of slot hints as the sink and the machines reach it: show one
/// over a place at a transform, hide every hint at a transform. Unset: the live house's pool.
struct ItemSlotHints {
    static inline std::function<void(ItemBase&, const Slot&, engine::Transform*)> show;
    static inline std::function<void(engine::Transform*)> hide;
};
