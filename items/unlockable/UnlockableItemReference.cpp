/*
 * Looks the name up through the live manager and keeps its own copy, so later changes to the
 * catalogue do not reach a reference that has already been read.
 */
#include "items/unlockable/UnlockableItemReference.h"

#include "items/unlockable/UnlockableItemManager.h"
#include "items/unlockable/UnlockableItemManagerData.h"

const UnlockableItemScriptableObject* UnlockableItemReference::Item() {
    if (item_) return &*item_;
    UnlockableItemManager* manager = UnlockableItemManager::Instance.get();
    const UnlockableItemManagerData* catalogue = manager ? manager->Manager() : nullptr;
    const UnlockableItemScriptableObject* found = catalogue ? catalogue->GetUnlockableItem(name) : nullptr;
    if (!found) return nullptr;
    item_ = *found;
    return &*item_;
}
