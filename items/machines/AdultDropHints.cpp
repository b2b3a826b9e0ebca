/*
 * Shows a slot hint on an item while an adult is being dragged and removes it when the drag ends
 * or the item leaves the screen. Update polls the drag, the visibility calls cover scrolling, and
 * shown_ keeps a change from being made twice.
 */
#include "items/machines/AdultDropHints.h"

#include "creatures/ISlotHints.h"
#include "engine/core/Service.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "items/IHouseForItems.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"

namespace {
bool AdultDragged() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    return house && house->IsAdultBeingDragged();
}
}  // namespace

void AdultDropHints::Update(ItemBase& item, const Slot& slot, engine::Transform* at, bool visible) {
    const bool dragged = AdultDragged();
    if (dragged && !shown_ && visible)
        Show(item, slot, at);
    else if (!dragged && shown_)
        Hide(at);
}

void AdultDropHints::OnBecameVisible(ItemBase& item, const Slot& slot, engine::Transform* at) {
    if (AdultDragged() && !shown_) Show(item, slot, at);
}

void AdultDropHints::OnBecameInvisible(engine::Transform* at) {
    if (shown_) Hide(at);
}

void AdultDropHints::Show(ItemBase& item, const Slot& slot, engine::Transform* at) {
    // An occupied place gets no hint, yet shown_ is still set, so Update does not try again until
    // Hide has run.
    if (!slot.activeAnimal)
        if (ISlotHints* hints = engine::Service<ISlotHints>::Get()) hints->ShowHint(at, &slot, item.skeletonAnimation.get());
    shown_ = true;
}

void AdultDropHints::Hide(engine::Transform* at) {
    if (ISlotHints* hints = engine::Service<ISlotHints>::Get()) hints->HideHints(at);
    shown_ = false;
}
