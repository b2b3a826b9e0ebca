#pragma once
#include <functional>
#include <string>
#include <utility>

#include "creatures/ai/CreatureItem.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
class SkeletonAnimation;
}  // namespace engine
class GrownAnimal;
class ItemBox;

/// The base of every house item a creature can use. Creatures reach it through their actions by
/// the names of its entry methods; every entry method calls its completion exactly once.
class ItemBase : public CreatureItem {
public:
    /// The item's key in the catalogue and the registry; empty for items that are never locked.
    std::string itemTag;
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    /// The box over the item while it is locked.
    engine::Ref<ItemBox> itemBox;

    /// Where the unlock time (Unix seconds) is saved; its presence is what counts.
    std::string savedataUnlockKey() const { return itemTag + "_unlocked"; }
    bool IsLocked() const;
    ItemBox* GetItemBox() const { return itemBox.get(); }

    /// Takes the renderer and skeleton when not set, registers, and boxes a locked item.
    void Awake() override;

    const std::string& ItemTag() const override { return itemTag; }
    /// Items that cannot end every interaction of a kind log it and call back at once.
    void InterruptAll(bool instant, const std::string& target, Callback callback) override;

    /// Writes the current time under the unlock key.
    void StoreUnlockTime() const;

private:
    /// The saved unlock value, from the preference store while the saved data is not ready.
    bool HasUnlockValue() const;
};
