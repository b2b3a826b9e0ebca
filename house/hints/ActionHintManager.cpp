/*
 * Puts up an action hint and takes it down again, handing its edge marker to HintManager.
 * ShowActionHint first refuses or clears, then builds hint and marker, starts the hint and raises
 * OnHintShow. Both hiding paths drop the hint from HintManager, destroy its object and raise
 * OnHintHide. The hints list and activeHint refer to the same objects, so a change to one has to
 * be matched in the other. The service methods at the end reach the same hints through the
 * Component type.
 */
#include "house/hints/ActionHintManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "house/hints/ActionHint.h"
#include "house/hints/ClickableUIHint.h"
#include "house/hints/HintManager.h"
#include "story/StoryTimeManager.h"

void ActionHintManager::Awake() {
    // A second copy removes only its own component and leaves Instance and the service with the
    // first.
    if (Instance && !IsLive()) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Service<IActionHintService>::Set(this);
}

void ActionHintManager::OnDestroy() {
    // A copy turned away in Awake must not clear what belongs to the live one.
    if (!IsLive()) return;
    Instance.reset();
    engine::Service<IActionHintService>::Clear(this);
}

engine::GameObject* ActionHintManager::MakeHintObject() const {
    engine::GameObject* object = hintObject ? engine::Instantiate(*hintObject) : nullptr;
    if (!object) {
        object = engine::GameObject::Create("ActionHint");
        auto* picture = object->AddComponent<engine::SpriteRenderer>();
        picture->SetSprite(engine::Sprite::Create("ui/hint_hand", nullptr, {0, 0, 160, 200}, {0.3f, 1.0f}));
        picture->SetSortingOrder(40);
    }
    if (!object->GetComponent<ActionHint>()) object->AddComponent<ActionHint>();
    return object;
}

// The plain fallback carries no ClickableUIHint, so ShowActionHint then pulses its root and sets
// no scroll target.
engine::GameObject* ActionHintManager::MakeMarkerObject() const {
    engine::GameObject* object = markerObject ? engine::Instantiate(*markerObject) : nullptr;
    return object ? object : engine::GameObject::Create("ActionHint marker");
}

ActionHint* ActionHintManager::ShowActionHint(engine::Transform* fromTransform, engine::Vec3 fromOffset,
                                              engine::Transform* toTransform, engine::Vec3 toOffset,
                                              ActionHintMoveType moveType, float initialWaitTime, int priority) {
    if (StoryTimeManager* stories = StoryTimeManager::Instance.get(); stories && stories->isStoryTimePlaying()) {
        HideHints();
        return nullptr;
    }
    // Smaller numbers win and ties keep the current hint: with 3 on screen, a request of 3 or 5
    // gets null and 2 replaces it.
    if (ActionHint* current = GetActiveHint(); current && priority >= current->priority()) return nullptr;
    HideHints();
    engine::GameObject* object = MakeHintObject();
    engine::GameObject* marker = MakeMarkerObject();
    // The pulse goes on the marker's body: its root takes the mirror at the right edge.
    auto* clickable = marker->GetComponentInChildren<ClickableUIHint>(true);
    engine::Transform* pulsing = clickable ? clickable->transform() : marker->transform();
    engine::Tweens().Scale(pulsing, {0.8f, 0.8f, 0.8f},
                           {.duration = 1.0f, .loops = engine::TweenDef::kInfiniteLoops, .pingPong = true,
                            .target = marker});
    if (clickable) clickable->Init(object->transform());
    hints.push_back(object);
    activeHint = object;
    auto* hint = object->GetComponent<ActionHint>();
    hint->ShowHint(fromTransform, fromOffset, toTransform, toOffset, moveType, initialWaitTime, priority);
    // Listed after ShowHint, because AddHintToList hides the hint at once while hints are switched
    // off, and that has to come last. Without a HintManager nothing would place the marker, so it
    // goes.
    if (HintManager* manager = HintManager::Instance.get())
        manager->AddHintToList(marker, hint);
    else
        engine::Destroy(marker);
    OnHintShow.Invoke();
    return hint;
}

void ActionHintManager::HideHints() {
    // The list is emptied before the loop, so code run by RemoveHint or OnHintHide finds no
    // half-removed entries and cannot disturb the iteration.
    const auto removed = std::move(hints);
    hints.clear();
    for (const engine::Ref<engine::GameObject>& entry : removed) {
        engine::GameObject* object = entry.get();
        if (!object) continue;
        if (auto* hint = object->GetComponent<ActionHint>()) {
            if (HintManager* manager = HintManager::Instance.get()) manager->RemoveHint(hint);
            hint->HideHint(nullptr);
        }
        engine::Destroy(object);
        OnHintHide.Invoke();
    }
    activeHint.reset();
}

void ActionHintManager::HideActionHint(ActionHint* hint) {
    if (!hint) return;
    engine::GameObject* object = hint->gameObject();
    hint->HideHint(nullptr);
    if (HintManager* manager = HintManager::Instance.get()) manager->RemoveHint(hint);
    if (activeHint.get() == object) activeHint.reset();
    std::erase_if(hints, [&](const engine::Ref<engine::GameObject>& entry) { return entry.get() == object || !entry; });
    // RemoveHint ignores a hint it does not hold, so the object is destroyed here as well.
    engine::Destroy(object);
    OnHintHide.Invoke();
}

ActionHint* ActionHintManager::GetActiveHint() const {
    engine::GameObject* object = activeHint.get();
    return object ? object->GetComponent<ActionHint>() : nullptr;
}

engine::Component* ActionHintManager::ShowHint(engine::Transform* from, engine::Vec3 fromOffset, engine::Transform* to,
                                               engine::Vec3 toOffset, ActionHintMoveType moveType, float initialWait,
                                               int priority) {
    return ShowActionHint(from, fromOffset, to, toOffset, moveType, initialWait, priority);
}

void ActionHintManager::HideHint(engine::Component* hint) { HideActionHint(dynamic_cast<ActionHint*>(hint)); }

// Runs ShowHint again with the hint's own stored settings and a wait of 0; the manager's lists,
// the marker and the events are not touched. Without a start transform there is nothing to restart
// from.
void ActionHintManager::ShowNow(engine::Component* component) {
    auto* hint = dynamic_cast<ActionHint*>(component);
    if (!hint || !hint->startTransform) return;
    hint->ShowHint(hint->startTransform.get(), hint->fromOffset, hint->endTransform.get(), hint->toOffset,
                   hint->currentMoveType, 0, hint->priority());
}
