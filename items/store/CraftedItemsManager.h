#pragma once
#include <memory>
#include <string>
#include <vector>

#include "creatures/hats/IHatStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "items/store/CraftedItemBase.h"

namespace engine {
class Texture2D;
}

/// The store of the drawings and hats the child made: one PNG per item in "CraftedItems" under the
/// private data folder, its name encoding kind, template, id and the kind's extra value. The list is
/// rebuilt from the file names when the store is created. Program-lifetime; a second copy destroys
/// its own object. While it is the store, the creatures' hats are found through it.
///
/// File name: "ItemBase" + kind word + "_" + base id + "_ID_" + id + "_" + extra + ".png", the extra
/// being a drawing's template number or a hat's offset "(x, y, z)" with two decimals each
/// (ItemBaseHat_2_ID_7_(0.10, -0.25, 0.00).png, ItemBaseDrawing_3_ID_5_1.png).
class CraftedItemsManager : public engine::Behaviour, public IHatStore {
public:
    static inline engine::Ref<CraftedItemsManager> Instance;
    static constexpr const char* FOLDER = "CraftedItems";
    /// Saved key prefix of the hat a creature wears ("Hat_" + creature key → hat id, -1 for none).
    static constexpr const char* HAT_KEY_PREFIX = "Hat_";

    /// Stored items in load and creation order.
    std::vector<std::shared_ptr<CraftedItemBase>> craftedItems;

    /// With `save`, gives the item a new id and writes its picture first; then appends it. Its id,
    /// or -1 when the picture could not be written: an item without its file would be listed now
    /// and gone at the next start.
    int AddCraftedItem(const std::shared_ptr<CraftedItemBase>& item, bool save);
    /// Writes the item's picture under its name (creating the folder), sets `texturePath`, logs
    /// "Saved image <path>". A failed write is logged, leaves `texturePath` as it was and is false.
    bool SaveCraftedItem(CraftedItemBase& item);
    /// Rebuilds the list from the folder's file names (run when the store is created).
    void LoadCraftedItems();
    /// The smallest id at least the number of stored items that no stored item has.
    int GetNewId() const;
    bool IsIdOccupied(int itemID) const;
    /// Deletes the item's picture, marks it deleted (a hat's owner "MOVING", a drawing's spot -2),
    /// frees any creature's record of a deleted hat, and removes it from the list.
    void DeleteCraftedItem(int itemID);
    std::shared_ptr<CraftedDrawing> GetCraftedItemDrawing(int itemID) const;
    std::shared_ptr<CraftedItemBase> GetCraftedItem(ItemType type, int itemID) const;
    std::shared_ptr<CraftedItemBase> GetCraftedItem(int itemID) const;
    const std::vector<std::shared_ptr<CraftedItemBase>>& GetAllCraftedItems() const { return craftedItems; }
    /// A new list of the stored hats or drawings, in stored order; empty for other kinds.
    std::vector<std::shared_ptr<CraftedItemBase>> GetAllCraftedItemsOfType(ItemType type) const;
    /// Free items of a kind: hats nobody wears, drawings of the template that hang nowhere.
    int GetFreeCraftedItemsCount(ItemType itemType, TemplateType templateType) const;
    std::vector<std::shared_ptr<CraftedItemBase>> GetAllFreeCraftedItems(ItemType itemType,
                                                                        TemplateType templateType) const;
    /// A stored hat as its wearer sees it, or none.
    std::optional<WearableHat> FindHat(int itemID) override;
    /// Makes and stores a drawing (base 0, `Picture`) of a copy of the house's default drawing; its id.
    int CreateDefaultDrawing(const engine::Texture2D& defaultDrawing);

    /// The picture file decoded into a new texture, no longer readable from code; nullptr for an
    /// empty path, a missing file or a damaged picture (logged).
    static std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& path);
    /// The file name of an item (without folder).
    static std::string FileName(const CraftedItemBase& item);
    /// Full path of the store's folder.
    static std::string FolderPath();

    void Awake() override;
    void OnDestroy() override;

private:
    static bool IsFree(const CraftedItemBase& item, ItemType itemType, TemplateType templateType);
};
