#pragma once
#include <functional>

namespace engine {
class Transform;
}
class ItemBase;
class Slot;

/// The house's pool of slot hints as the sink and the machines reach it: show one over a place
/// at a transform, hide every hint at a transform. Unset: no hints are drawn.
struct ItemSlotHints {
    static inline std::function<void(ItemBase&, const Slot&, engine::Transform*)> show;
    static inline std::function<void(engine::Transform*)> hide;
};
