#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "creatures/GrownAnimalServices.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "foundation/touch/IDraggable.h"

namespace engine {
class Scene;
}

/// Runs the per-frame action of every dragged object right after the house camera has moved, so
/// dragged creatures and food reach the finger in the view of this frame. One per scene; while it
/// is the one, dragged grown creatures register through it.
class DraggableCameraSubscriptionHandler : public engine::Behaviour, public IDragCameraFollow {
public:
    using UpdateAction = std::function<void()>;

    static inline engine::Ref<DraggableCameraSubscriptionHandler> Instance;

    /// Registers the action of a draggable; a second registration replaces the action (warned).
    void SubscribeToCameraUpdate(IDraggable* draggable, UpdateAction updateAction);
    /// Drops the registration; an unregistered draggable changes nothing.
    void UnsubscribeToCameraUpdate(IDraggable* draggable);
    /// Whether the draggable is registered.
    bool IsSubscribed(const IDraggable* draggable) const;
    /// Calls every registered action in the order registered; an action that throws is logged
    /// and its registration dropped after the pass. Actions must not subscribe or unsubscribe.
    void CameraUpdateHandle();
    /// Empties the table (a scene was unloaded).
    void ClearCameraSubscriptionsOnSceneChange(engine::Scene* scene);

    /// A dragged grown creature follows the finger after each camera update, and stops.
    void RegisterCameraUpdate(GrownAnimal* animal) override;
    void UnregisterCameraUpdate(GrownAnimal* animal) override;
    void Follow(IDraggable* draggable, std::function<void()> step) override { SubscribeToCameraUpdate(draggable, std::move(step)); }
    void Unfollow(IDraggable* draggable) override { UnsubscribeToCameraUpdate(draggable); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Subscription {
        TouchableRef<IDraggable> draggable;
        const IDraggable* key = nullptr;
        UpdateAction action;
    };
    // Kept in registration order, so the pass runs the same way on every run.
    std::vector<Subscription> subscribedDraggables_;
    int cameraUpdateToken_ = 0;
    int sceneUnloadedToken_ = 0;
};
