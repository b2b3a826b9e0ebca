#pragma once
#include <cstddef>
#include <string>

#include "foundation/common/ItemType.h"
#include "items/TemplateType.h"

/// The value an inventory entry or price slot carries: a currency key, or a crafted item's id.
/// Equality depends on the kind of the value asked: a drawing equals any drawing of the same
/// template and a hat any hat (keys ignored); a currency equals the same key of the same kind.
/// It is not symmetric; callers ask the entry's or the slot's value as their rules say.
class InventoryItemData {
public:
    std::string key;
    ItemType itemType = ItemType::Currency;
    TemplateType drawingTemplate = TemplateType::Picture;

    InventoryItemData() = default;
    InventoryItemData(std::string itemKey, ItemType type, TemplateType templateType)
        : key(std::move(itemKey)), itemType(type), drawingTemplate(templateType) {}

    bool Equals(const InventoryItemData& other) const {
        switch (itemType) {
            case ItemType::Drawing: return other.itemType == ItemType::Drawing && other.drawingTemplate == drawingTemplate;
            case ItemType::Hat: return other.itemType == ItemType::Hat;
            default: return other.itemType == itemType && other.key == key;
        }
    }
    std::size_t Hash() const {
        return std::hash<std::string>{}(key) ^ (std::hash<int>{}(static_cast<int>(itemType)) << 1);
    }
};
