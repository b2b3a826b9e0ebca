#pragma once
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "items/registry/IItemClickHint.h"

class ItemBase;
class ItemBox;
class EggBox;
class HatchableBox;

/// The house's registry of items by tag and of the boxes over locked items and eggs; decides
/// which boxes are offered and which may be opened now.
class ItemManager : public engine::Behaviour, public IItemClickHint {
public:
    static inline engine::Ref<ItemManager> Instance;
    /// A box counts as inside the active area only this far within its x edges.
    static constexpr float MAX_ACTIVE_BOX_DIST_FROM_EDGE = 0.5f;
    /// Raised with the item's tag when its box has been opened.
    static inline engine::Event<const std::string&> OnUnlockItem{true};

    std::map<std::string, engine::Ref<ItemBase>> activeItemDict;
    std::vector<engine::Ref<ItemBox>> activeItemBoxList;
    std::vector<engine::Ref<EggBox>> activeEggBoxList;
    /// Both kinds; sorted by distance from the nursery bed at every refresh.
    std::vector<engine::Ref<HatchableBox>> activeHatchableBoxList;
    /// From the tap on a box until the hatching window closes.
    bool isOpeningItem = false;
    /// The box the tutorial's click hint points at (the first active box), or null.
    engine::Ref<HatchableBox> clickHintBox;
    float leftmostItemX = std::numeric_limits<float>::max();
    float rightmostItemX = -std::numeric_limits<float>::max();

    void AddItemReference(ItemBase* item);
    void AddItemBoxReference(ItemBox* itemBox, bool removeFlag);
    void AddEggBoxReference(EggBox* eggBox, bool removeFlag);
    void RefreshActiveBoxes();
    void TryShowItemClickHint(bool hideHint) override;
    ItemBox* GetItemBox(const std::string& itemKey) const;
    EggBox* GetEggBox(const std::string& animalKey) const;
    ItemBase* GetItem(const std::string& itemTag) const;
    std::pair<float, float> GetSidemostItemPositions() const { return {leftmostItemX, rightmostItemX}; }

    /// The saved tutorial stage (0 when there is none yet).
    static int TutorialStage();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CacheSidemostItemPositions();
    /// Offers only the box of `itemTag` (active with currency when `selected`); eggs wait.
    void OfferSingleBox(std::string_view itemTag, bool selected, bool hasCurrency);
};
