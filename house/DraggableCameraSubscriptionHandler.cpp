/*
 * Keeps one table of draggables and their actions, and runs those actions whenever the camera
 * controller raises its update event. Awake claims the shared instance and publishes it as the
 * drag-follow service, Start hooks the camera and scene-unload events, and OnDestroy takes these
 * back. Service calls and direct subscriptions end in the same table, matched by the draggable's
 * address. An entry leaves it by unsubscribing, after its action has failed, or when a scene
 * unloads.
 */
#include "house/DraggableCameraSubscriptionHandler.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "creatures/GrownAnimal.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "house/camera/CameraController.h"
#include "platform/Log.h"

namespace {

// How a draggable is named in the log: its object's name when it is a component.
std::string NameOf(const IDraggable* draggable) {
    // The cast goes sideways from the interface to the component base, so it gives null for a
    // draggable that is no component, and for a null pointer.
    if (auto* component = dynamic_cast<const engine::Component*>(draggable))
        return component->gameObject()->name();
    return "draggable";
}

}  // namespace

void DraggableCameraSubscriptionHandler::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    // Dragged grown creatures follow the finger after each camera update through this handler.
    engine::Service<IDragCameraFollow>::Set(this);
}

void DraggableCameraSubscriptionHandler::RegisterCameraUpdate(GrownAnimal* animal) {
    if (!animal) return;
    // The action holds a Ref and asks it for the animal on every pass, so an empty Ref means no
    // call instead of a stale pointer.
    SubscribeToCameraUpdate(animal, [ref = engine::Ref<GrownAnimal>(animal)] {
        if (GrownAnimal* a = ref.get()) a->OnCameraUpdate();
    });
}

void DraggableCameraSubscriptionHandler::UnregisterCameraUpdate(GrownAnimal* animal) { UnsubscribeToCameraUpdate(animal); }

void DraggableCameraSubscriptionHandler::Start() {
    // A duplicate turned away in Awake hooks no events, which leaves its tokens at 0 for
    // OnDestroy.
    if (Instance.get() != this) return;
    cameraUpdateToken_ = CameraController::OnCameraUpdate.Add(this, [this] { CameraUpdateHandle(); });
    sceneUnloadedToken_ = engine::SceneManager::sceneUnloaded.Add(
        this, [this](engine::Scene* scene) { ClearCameraSubscriptionsOnSceneChange(scene); });
}

void DraggableCameraSubscriptionHandler::OnDestroy() {
    if (cameraUpdateToken_) CameraController::OnCameraUpdate.Remove(cameraUpdateToken_);
    if (sceneUnloadedToken_) engine::SceneManager::sceneUnloaded.Remove(sceneUnloadedToken_);
    cameraUpdateToken_ = sceneUnloadedToken_ = 0;
    engine::Service<IDragCameraFollow>::Clear(this);
    if (Instance.get() != this) return;
    Instance.reset();
}

void DraggableCameraSubscriptionHandler::SubscribeToCameraUpdate(IDraggable* draggable, UpdateAction updateAction) {
    if (!draggable) return;
    for (Subscription& s : subscribedDraggables_) {
        // A match keeps its place in the calling order. The reference is renewed along with the
        // action, because the match is by address alone and an entry with an empty reference would
        // be skipped in the pass.
        if (s.key != draggable) continue;
        platform::Log::Warning(fmt::format(
            "Attempted to subscribe a draggable ({0}) to Camera update when already subscribed.", NameOf(draggable)));
        s.draggable = draggable;
        s.action = std::move(updateAction);
        return;
    }
    subscribedDraggables_.push_back({draggable, draggable, std::move(updateAction)});
}

void DraggableCameraSubscriptionHandler::UnsubscribeToCameraUpdate(IDraggable* draggable) {
    std::erase_if(subscribedDraggables_, [draggable](const Subscription& s) { return s.key == draggable; });
}

bool DraggableCameraSubscriptionHandler::IsSubscribed(const IDraggable* draggable) const {
    return std::any_of(subscribedDraggables_.begin(), subscribedDraggables_.end(),
                       [draggable](const Subscription& s) { return s.key == draggable; });
}

void DraggableCameraSubscriptionHandler::CameraUpdateHandle() {
    std::vector<const IDraggable*> failed;
    // A snapshot: the actions must not change the table, but a careless one must not break the pass.
    const std::vector<Subscription> pass = subscribedDraggables_;
    for (const Subscription& s : pass) {
        IDraggable* draggable = s.draggable.get();
        // Calling an empty std::function throws, so such an entry is passed over here and does not
        // count as failed.
        if (!draggable || !s.action) continue;
        bool ok = engine::GuardedCall(
            [&] { return fmt::format("Subscribed draggable object ({0}) update exception caught.", NameOf(draggable)); },
            s.action);
        // The key is noted, not the reference, so the entry can still be found if its object went
        // away during the action.
        if (!ok) failed.push_back(s.key);
    }
    for (const IDraggable* key : failed)
        std::erase_if(subscribedDraggables_, [key](const Subscription& s) { return s.key == key; });
}

void DraggableCameraSubscriptionHandler::ClearCameraSubscriptionsOnSceneChange(engine::Scene*) {
    subscribedDraggables_.clear();
}
