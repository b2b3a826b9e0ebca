/*
 * Keeps track of the live items and unopened boxes, and decides which boxes can be opened now.
 * Boxes are listed by kind and again in one common list, which RefreshActiveBoxes sorts by
 * distance from the nursery bed. The tutorial stage and the reward currency then settle each box's
 * state, and the click hint goes to the first active box in that order. Removing a box runs the
 * refresh again.
 */
#include "items/registry/ItemManager.h"

#include <algorithm>
#include <cmath>

#include "creatures/Tutorial.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "foundation/common/GlobalConstants.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "items/IHouseForItems.h"
#include "items/boxes/EggBox.h"
#include "items/boxes/ItemBox.h"
#include "items/framework/ItemBase.h"
#include "platform/Log.h"

namespace {
IHouseForItems* House() { return engine::Service<IHouseForItems>::Get(); }
}  // namespace

int ItemManager::TutorialStage() { return tutorialstage::Current(); }

void ItemManager::Awake() {
    Instance = this;
    engine::Service<IItemClickHint>::Set(this);
}

void ItemManager::OnDestroy() {
    engine::Service<IItemClickHint>::Clear(this);
    // A newer manager may already have taken over Instance, and must keep it.
    if (Instance.get() == this) Instance.reset();
}

void ItemManager::Start() {
    RefreshActiveBoxes();
    CacheSidemostItemPositions();
    if (IHouseForItems* house = House()) house->RecalculateActiveArea();
}

void ItemManager::AddItemReference(ItemBase* item) {
    auto found = activeItemDict.find(item->itemTag);
    // Warns only when a different live item is pushed out under a tag that is not empty; the
    // newest item wins in any case.
    if (found != activeItemDict.end() && found->second && found->second.get() != item && !item->itemTag.empty())
        platform::Log::Warning("The item tag \"" + item->itemTag + "\" already had a live item; the new one replaces it");
    activeItemDict[item->itemTag] = item;
}

void ItemManager::AddItemBoxReference(ItemBox* itemBox, bool removeFlag) {
    // Adding only lists the box. Its state is settled by the next RefreshActiveBoxes, such as the
    // one in Start.
    if (!removeFlag) {
        activeItemBoxList.emplace_back(itemBox);
        activeHatchableBoxList.emplace_back(itemBox);
        return;
    }
    // The box leaves both lists before OnUnlockItem is raised, so listeners that look through them
    // no longer find it. The box itself must still be alive, as its item's tag is read next.
    std::erase_if(activeItemBoxList, [&](const auto& box) { return box.get() == itemBox; });
    std::erase_if(activeHatchableBoxList, [&](const auto& box) { return box.get() == itemBox; });
    const std::string tag = itemBox->item ? itemBox->item->itemTag : std::string();
    OnUnlockItem.Invoke(tag);
    RefreshActiveBoxes();
    if (IHouseForItems* house = House()) house->RecalculateActiveArea();
}

void ItemManager::AddEggBoxReference(EggBox* eggBox, bool removeFlag) {
    if (!removeFlag) {
        activeEggBoxList.emplace_back(eggBox);
        activeHatchableBoxList.emplace_back(eggBox);
        return;
    }
    std::erase_if(activeEggBoxList, [&](const auto& box) { return box.get() == eggBox; });
    std::erase_if(activeHatchableBoxList, [&](const auto& box) { return box.get() == eggBox; });
    RefreshActiveBoxes();
    if (IHouseForItems* house = House()) house->RecalculateActiveArea();
}

ItemBase* ItemManager::GetItem(const std::string& itemTag) const {
    auto found = activeItemDict.find(itemTag);
    return found == activeItemDict.end() ? nullptr : found->second.get();
}

ItemBox* ItemManager::GetItemBox(const std::string& itemKey) const {
    ItemBase* item = GetItem(itemKey);
    return item ? item->GetItemBox() : nullptr;
}

EggBox* ItemManager::GetEggBox(const std::string& animalKey) const {
    for (const auto& box : activeEggBoxList)
        if (box && box->GetAnimalKey() == animalKey) return box.get();
    return nullptr;
}

void ItemManager::CacheSidemostItemPositions() {
    for (const auto& box : activeHatchableBoxList) {
        if (!box) continue;
        const float x = box->transform()->position().x;
        // The limits only ever widen: they start from their present values and do not shrink when
        // a box goes.
        leftmostItemX = std::min(leftmostItemX, x);
        rightmostItemX = std::max(rightmostItemX, x);
    }
}

// For the early tutorial, where one item box at most is on offer. The chosen box can be selected
// yet stay closed: at stage 2 without currency, isSelected is true but the state is false. Egg
// boxes are all switched off.
void ItemManager::OfferSingleBox(std::string_view itemTag, bool selected, bool hasCurrency) {
    for (const auto& box : activeItemBoxList) {
        if (!box) continue;
        const bool isThatBox = box->item && box->item->itemTag == itemTag;
        box->isSelected = isThatBox && selected;
        box->SetBoxState(box->isSelected && hasCurrency);
    }
    for (const auto& box : activeEggBoxList)
        if (box) box->SetBoxState(false);
    TryShowItemClickHint(false);
}

void ItemManager::RefreshActiveBoxes() {
    IHouseForItems* house = House();
    // Must come first, since the sort and the loop at the end use each box without a null check.
    std::erase_if(activeHatchableBoxList, [](const auto& box) { return !box; });
    if (ItemBase* bed = house ? house->GetNurseryBed() : nullptr) {
        const float bedX = bed->transform()->position().x;
        // Nearest to the bed first: with the bed at x 4, boxes at 10, 3 and 7 end up as 3, 7, 10.
        // Equal distances keep their order, so the hint does not jump between them.
        std::stable_sort(activeHatchableBoxList.begin(), activeHatchableBoxList.end(), [bedX](const auto& a, const auto& b) {
            return std::fabs(a->transform()->position().x - bedX) < std::fabs(b->transform()->position().x - bedX);
        });
    }
    if (house) house->RecalculateActiveArea();

    const int stage = TutorialStage();
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    const std::string rewardKey = house ? house->RewardCurrency() : CurrencyManager::DEFAULT_REWARD_CURRENCY;
    const bool hasCurrency = currencies && currencies->GetCurrencyAmount(rewardKey) > 0;

    // Up to stage 2 only the milk machine is considered, and it is selected at stage 2 alone.
    // Stages 3 to 5 offer the lamp, and later stages go by position.
    if (stage <= 2) {
        OfferSingleBox(GlobalConstants::MILK_MACHINE_TAG, stage == 2, hasCurrency);
        return;
    }
    if (stage <= 5) {
        OfferSingleBox(GlobalConstants::NURSERY_LAMP_TAG, hasCurrency, hasCurrency);
        return;
    }
    for (const auto& box : activeHatchableBoxList) {
        box->isSelected = false;
        box->SetBoxState(false);
        if (!house) continue;
        const float x = box->transform()->position().x;
        if (!house->CheckPointWithinBufferedConfiner(x, MAX_ACTIVE_BOX_DIST_FROM_EDGE)) continue;
        // A box in no active room runs this loop zero times and stays switched off.
        for (int rooms = house->ActiveRoomsContaining(x); rooms > 0; --rooms) {
            box->isSelected = true;
            box->SetBoxState(hasCurrency);
        }
    }
    // Passing true takes the old hint down first, as its box may just have been switched off.
    TryShowItemClickHint(true);
}

void ItemManager::TryShowItemClickHint(bool hideHint) {
    ITutorial* tutorial = engine::Service<ITutorial>::Get();
    // Not while a box opens: the hint would point at the box being opened.
    if (isOpeningItem && !hideHint) return;
    // The old hint is cleared even while a box opens. Without hideHint, a hint already showing
    // stays up when no active box is found.
    if (hideHint) {
        clickHintBox = nullptr;
        if (tutorial) tutorial->HideClickItemHatchHint();
    }
    for (const auto& box : activeHatchableBoxList)
        if (box && box->isActive()) {
            clickHintBox = box;
            if (tutorial) tutorial->ShowClickItemHatchHint(box->transform());
            return;
        }
}
