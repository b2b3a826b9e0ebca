#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

/// How a pointing hint moves: from its start to its end object, or pulsing at its start.
enum class ActionHintMoveType { OnlyForward = 0, Stacionary = 1 };

/// What the tutorial needs of the house's action-hint service: at most one pointing hint at a
/// time, a smaller priority number winning. The house's action-hint manager implements it and
/// answers `engine::Service<IActionHintService>` while it lives (none without a house scene).
/// Hints are components; a caller's Ref to one empties when the service removes it.
class IActionHintService {
public:
    /// Raised for every hint the service removes.
    static inline engine::Event<> OnHintHide{true};

    virtual ~IActionHintService() = default;
    /// A new hint from `from` + fromOffset (toward `to` + toOffset when moving), shown after
    /// `initialWait` seconds; nullptr when refused (a hint of the same or a smaller number is up,
    /// or a story plays).
    virtual engine::Component* ShowHint(engine::Transform* from, engine::Vec3 fromOffset, engine::Transform* to,
                                        engine::Vec3 toOffset, ActionHintMoveType moveType, float initialWait,
                                        int priority) = 0;
    /// Removes the hint (nothing for nullptr) and raises OnHintHide.
    virtual void HideHint(engine::Component* hint) = 0;
    /// Makes an accepted hint visible at once.
    virtual void ShowNow(engine::Component* hint) = 0;
};
