#include "items/machines/AdultDropHints.h"

#include "house/HouseController.h"
#include "house/hints/SlotHint.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"
#include "items/machines/ItemSlotHints.h"

namespace {
bool AdultDragged() {
    HouseController* house = HouseController::Instance.get();
    return house && house->isAdultBeingDragged;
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
    if (!slot.activeAnimal) {
        if (ItemSlotHints::show)
            ItemSlotHints::show(item, slot, at);
        else if (HouseController* house = HouseController::Instance.get())
            if (SlotHint* hint = house->GetItemHint()) hint->ShowHint(at, &slot, item.skeletonAnimation.get());
    }
    shown_ = true;
}

void AdultDropHints::Hide(engine::Transform* at) {
    if (ItemSlotHints::hide)
        ItemSlotHints::hide(at);
    else if (HouseController* house = HouseController::Instance.get())
        house->HideHints(at);
    shown_ = false;
}
