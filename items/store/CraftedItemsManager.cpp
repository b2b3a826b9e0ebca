/*
 * Keeps the crafted drawings and hats in one list, each backed by a PNG whose file name holds its
 * kind, base id, id and extra data. FileName writes that pattern and ParseName reads it back, so
 * they must change together. Awake fills the list from the folder, and hat owners come from the
 * saved data, not from the files. New items get an id, are written to disk and only then join the
 * list. Lookups hand out shared pointers, so an item can outlive its removal and is marked as
 * deleted for those still holding it.
 */
#include "items/store/CraftedItemsManager.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/WholeNumber.h"
#include "engine/render/Texture2D.h"
#include "foundation/save/SavedData.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace {

// Always writes a point as the decimal sign, whatever the locale, which matters because commas
// separate the offset's parts. 1.5 becomes "1.50"; a value too long for the buffer becomes "0.00".
std::string Fixed2(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string("0.00");
}

/// A whole number, 0 when the text is not one (as old files were read).
int ReadInt(std::string_view text) {
    return engine::ParseWholeNumber(text).value_or(0);
}

// FileName puts a space after each comma and from_chars does not skip spaces, hence the trimming.
// The whole text must be a number: "1.5x" gives 0, not 1.5.
float ReadFloat(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0.0f;
}

/// The parts of a picture's file name; nothing when the name does not follow the pattern.
struct ParsedName {
    // The word from KindWord, such as "Hat".
    std::string kind;
    int baseId = 0;
    int id = 0;
    // The template number for a drawing, or the bracketed offset for a hat.
    std::string extra;
};

// "ItemBaseHat_3_ID_12_(0.10, 1.50, 0.00).png" loses its prefix and ending, then splits into kind
// "Hat", base id 3, id 12 and extra "(0.10, 1.50, 0.00)".
std::optional<ParsedName> ParseName(const std::string& name) {
    constexpr std::string_view prefix = "ItemBase", ending = ".png", idMark = "_ID_";
    std::string_view rest = name;
    if (!rest.starts_with(prefix) || !rest.ends_with(ending)) return std::nullopt;
    rest.remove_prefix(prefix.size());
    rest.remove_suffix(ending.size());
    ParsedName parsed;
    const auto kindEnd = rest.find('_');
    if (kindEnd == std::string_view::npos) return std::nullopt;
    parsed.kind = std::string(rest.substr(0, kindEnd));
    rest.remove_prefix(kindEnd + 1);
    const auto mark = rest.find(idMark);
    if (mark == std::string_view::npos) return std::nullopt;
    // A base id or id that is not a whole number reads as 0, so such a file is still accepted.
    parsed.baseId = ReadInt(rest.substr(0, mark));
    rest.remove_prefix(mark + idMark.size());
    const auto idEnd = rest.find('_');
    // The underscore after the id is required even when nothing follows it.
    if (idEnd == std::string_view::npos) return std::nullopt;
    parsed.id = ReadInt(rest.substr(0, idEnd));
    parsed.extra = std::string(rest.substr(idEnd + 1));
    return parsed;
}

// Reads "(0.10, 1.50, 0.00)" as x 0.1, y 1.5, z 0. Without a proper pair of brackets the default
// offset is returned, and with fewer than three parts the remaining ones keep their defaults.
engine::Vec3 ReadOffset(const std::string& extra) {
    engine::Vec3 offset;
    const auto open = extra.find('('), close = extra.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return offset;
    std::string_view inner = std::string_view(extra).substr(open + 1, close - open - 1);
    float* parts[] = {&offset.x, &offset.y, &offset.z};
    for (float* part : parts) {
        const auto comma = inner.find(',');
        *part = ReadFloat(inner.substr(0, comma));
        if (comma == std::string_view::npos) break;
        inner.remove_prefix(comma + 1);
    }
    return offset;
}

}  // namespace

std::string CraftedItemsManager::FolderPath() { return platform::DataFolder::File(FOLDER).string(); }

// A drawing with base id 4, id 7 and template 1 becomes "ItemBaseDrawing_4_ID_7_1.png". The name
// is fixed when the picture is saved, so later changes to a hat's offset or a drawing's template
// do not reach the file by themselves.
std::string CraftedItemsManager::FileName(const CraftedItemBase& item) {
    std::string extra;
    if (item.type == ItemType::Drawing) {
        if (auto* drawing = dynamic_cast<const CraftedDrawing*>(&item))
            extra = std::to_string(static_cast<int>(drawing->drawingTemplate));
    } else if (item.type == ItemType::Hat) {
        if (auto* hat = dynamic_cast<const CraftedHat*>(&item))
            extra = "(" + Fixed2(hat->hatOffset.x) + ", " + Fixed2(hat->hatOffset.y) + ", " + Fixed2(hat->hatOffset.z) + ")";
    }
    return std::string("ItemBase") + KindWord(item.type) + "_" + std::to_string(item.baseItemID) + "_ID_" +
           std::to_string(item.itemID) + "_" + extra + ".png";
}

void CraftedItemsManager::Awake() {
    // A second manager removes itself before it touches the service or reads the folder, so the
    // first one's list stays in use.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Service<IHatStore>::Set(this);
    engine::KeepAcrossScenes(gameObject());
    LoadCraftedItems();
}

void CraftedItemsManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager in use.
    if (Instance.get() == this) Instance.reset();
    engine::Service<IHatStore>::Clear(this);
}

// The three functions share ownership of the hat, so they stay usable after it is deleted from the
// store; wearer then returns "MOVING". The texture is loaded only when asked for. Setting the
// wearer changes the item in memory and writes no saved record here.
std::optional<WearableHat> CraftedItemsManager::FindHat(int itemID) {
    auto hat = std::dynamic_pointer_cast<CraftedHat>(GetCraftedItem(ItemType::Hat, itemID));
    if (!hat) return std::nullopt;
    WearableHat wearable;
    wearable.itemID = hat->itemID;
    wearable.hatOffset = hat->hatOffset;
    wearable.texture = [hat]() -> std::shared_ptr<engine::Texture> { return hat->GetItemTexture(); };
    wearable.wearer = [hat] { return hat->animalKey; };
    wearable.setWearer = [hat](const std::string& key) { hat->animalKey = key; };
    return wearable;
}

int CraftedItemsManager::AddCraftedItem(const std::shared_ptr<CraftedItemBase>& item, bool save) {
    if (!item) return -1;
    if (save) {
        // The id must be set before saving because it is part of the file name.
        item->itemID = GetNewId();
        // On failure the item is not listed and the caller gets -1, though the item keeps the
        // number it was given.
        if (!SaveCraftedItem(*item)) return -1;
    }
    // Without `save` the item's own id is taken as it is, which is how loaded files keep their
    // ids.
    craftedItems.push_back(item);
    return item->itemID;
}

bool CraftedItemsManager::SaveCraftedItem(CraftedItemBase& item) {
    const std::string folder = FolderPath();
    if (auto made = platform::DataFolder::CreateDirectories(folder); !made) {
        platform::Log::Error("Cannot create the crafted items folder " + folder + ": " + made.errorText());
        return false;
    }
    // Takes the texture already in memory and does not load one from texturePath, so the picture
    // must be set before saving.
    auto texture = item.itemTexture;
    std::vector<std::uint8_t> png = texture ? texture->EncodeToPNG() : std::vector<std::uint8_t>{};
    if (png.empty()) {
        platform::Log::Error("Crafted item " + std::to_string(item.itemID) + " has no picture to save");
        return false;
    }
    const std::string path = folder + "/" + FileName(item);
    if (auto written = platform::DataFolder::WriteAllBytes(path, png); !written) {
        platform::Log::Error("Cannot save the crafted picture " + path + ": " + written.errorText());
        return false;
    }
    // Set only after the write succeeded, so a failed save leaves the previous path in place.
    item.texturePath = path;
    platform::Log::Info("Saved image " + path);
    return true;
}

void CraftedItemsManager::LoadCraftedItems() {
    craftedItems.clear();
    const std::string folder = FolderPath();
    if (!platform::DataFolder::DirectoryExists(folder)) {
        platform::Log::Info("create new crated items folder");
        if (auto made = platform::DataFolder::CreateDirectories(folder); !made)
            platform::Log::Error("Cannot create the crafted items folder " + folder + ": " + made.errorText());
        return;
    }
    // The filter is broader than the naming pattern; ParseName makes the real decision for each
    // file.
    auto listed = platform::DataFolder::ListFiles(folder, "Item");
    if (!listed) {
        platform::Log::Error("Cannot list the crafted items folder " + folder + ": " + listed.errorText());
        return;
    }
    // Hat owners, in catalogue order: when two records name one hat, the first creature keeps it.
    std::map<int, std::string> owners;
    // Without the animal data no owners are known, and the hats load as free.
    if (AnimalManagerData* animals = AnimalManagerData::Instance()) {
        for (const std::string& key : animals->Keys()) {
            const int hat = SavedData::GetInt(HAT_KEY_PREFIX + key, -1);
            // -1 stands for a creature without a hat.
            if (hat != -1) owners.emplace(hat, key);
        }
    }
    for (const std::string& name : listed.value()) {
        auto parsed = ParseName(name);
        if (!parsed) {
            platform::Log::Warning("Crafted items: the file " + name + " is not a crafted picture; it is skipped");
            continue;
        }
        const std::string path = folder + "/" + name;
        // A name of another kind, such as "Default", parses but matches neither branch and is
        // passed over without a warning.
        if (parsed->kind == "Hat") {
            auto hat = std::make_shared<CraftedHat>();
            hat->baseItemID = parsed->baseId;
            hat->itemID = parsed->id;
            hat->texturePath = path;
            hat->type = ItemType::Hat;
            if (auto owner = owners.find(parsed->id); owner != owners.end()) hat->animalKey = owner->second;
            hat->hatOffset = ReadOffset(parsed->extra);
            AddCraftedItem(hat, false);
        } else if (parsed->kind == "Drawing") {
            auto drawing = std::make_shared<CraftedDrawing>();
            drawing->baseItemID = parsed->baseId;
            drawing->itemID = parsed->id;
            drawing->texturePath = path;
            drawing->type = ItemType::Drawing;
            // The file name does not record where a drawing hangs, so each one loads as hanging
            // nowhere.
            drawing->houseSpot = CraftedDrawing::NOT_HANGING;
            const int templateNumber = ReadInt(parsed->extra);
            // The range check comes before the cast, so a number such as 5 falls back to Picture.
            // Text that is not a number has already become 0.
            drawing->drawingTemplate = templateNumber >= 0 && templateNumber <= 2 ? static_cast<TemplateType>(templateNumber)
                                                                                   : TemplateType::Picture;
            AddCraftedItem(drawing, false);
        }
    }
}

int CraftedItemsManager::GetNewId() const {
    // Starts at the list size and climbs past used ids. With ids 0, 1 and 3 it tries 3, finds it
    // taken and returns 4; with 0 and 5 it returns 2. Hats and drawings share one set of numbers.
    int id = static_cast<int>(craftedItems.size());
    while (IsIdOccupied(id)) ++id;
    return id;
}

bool CraftedItemsManager::IsIdOccupied(int itemID) const {
    return std::any_of(craftedItems.begin(), craftedItems.end(), [&](const auto& item) { return item->itemID == itemID; });
}

void CraftedItemsManager::DeleteCraftedItem(int itemID) {
    auto found = std::find_if(craftedItems.begin(), craftedItems.end(),
                              [&](const auto& item) { return item->itemID == itemID; });
    if (found == craftedItems.end()) return;
    // This copy keeps the item alive past the erase. Others may hold it too, which is why it is
    // marked and not just dropped.
    std::shared_ptr<CraftedItemBase> item = *found;
    item->DeleteItemTexture();
    if (auto* hat = dynamic_cast<CraftedHat*>(item.get())) {
        // The marker is not blank, so IsFree does not take a deleted hat for one without a wearer.
        hat->animalKey = CraftedHat::DELETED_OWNER;
        // Ids are reused: a record left naming this id would dress a creature in the next new hat.
        if (AnimalManagerData* animals = AnimalManagerData::Instance())
            for (const std::string& key : animals->Keys())
                if (SavedData::GetInt(HAT_KEY_PREFIX + key, -1) == itemID) SavedData::SetInt(HAT_KEY_PREFIX + key, -1);
    } else if (auto* drawing = dynamic_cast<CraftedDrawing*>(item.get())) {
        drawing->houseSpot = CraftedDrawing::DELETED;
    }
    craftedItems.erase(found);
}

// The search goes on past an item with this id that is not a drawing, so a hat with the same
// number does not hide it.
std::shared_ptr<CraftedDrawing> CraftedItemsManager::GetCraftedItemDrawing(int itemID) const {
    for (const auto& item : craftedItems)
        if (item->itemID == itemID)
            if (auto drawing = std::dynamic_pointer_cast<CraftedDrawing>(item)) return drawing;
    return nullptr;
}

// Compares the stored type field, not the class of the item, so `type` has to be set correctly
// when an item is made.
std::shared_ptr<CraftedItemBase> CraftedItemsManager::GetCraftedItem(ItemType type, int itemID) const {
    for (const auto& item : craftedItems)
        if (item->type == type && item->itemID == itemID) return item;
    return nullptr;
}

std::shared_ptr<CraftedItemBase> CraftedItemsManager::GetCraftedItem(int itemID) const {
    for (const auto& item : craftedItems)
        if (item->itemID == itemID) return item;
    return nullptr;
}

std::vector<std::shared_ptr<CraftedItemBase>> CraftedItemsManager::GetAllCraftedItemsOfType(ItemType type) const {
    std::vector<std::shared_ptr<CraftedItemBase>> found;
    // Types other than hats and drawings give an empty list; below, the match is by class, not by
    // the type field.
    if (type != ItemType::Hat && type != ItemType::Drawing) return found;
    for (const auto& item : craftedItems) {
        const bool matches = type == ItemType::Hat ? dynamic_cast<CraftedHat*>(item.get()) != nullptr
                                                   : dynamic_cast<CraftedDrawing*>(item.get()) != nullptr;
        if (matches) found.push_back(item);
    }
    return found;
}

bool CraftedItemsManager::IsFree(const CraftedItemBase& item, ItemType itemType, TemplateType templateType) {
    if (itemType == ItemType::Hat) {
        auto* hat = dynamic_cast<const CraftedHat*>(&item);
        // A key made only of blanks counts as no wearer. The template plays no part for hats.
        return hat && hat->animalKey.find_first_not_of(" \t\r\n") == std::string::npos;
    }
    if (itemType == ItemType::Drawing) {
        auto* drawing = dynamic_cast<const CraftedDrawing*>(&item);
        // Spot 0 is a real hanging place, so only negative values count as free, and the template
        // must match as well.
        return drawing && drawing->drawingTemplate == templateType && drawing->houseSpot < 0;
    }
    return false;
}

int CraftedItemsManager::GetFreeCraftedItemsCount(ItemType itemType, TemplateType templateType) const {
    // Counts through the same filter as the list, so the two cannot disagree.
    return static_cast<int>(GetAllFreeCraftedItems(itemType, templateType).size());
}

std::vector<std::shared_ptr<CraftedItemBase>> CraftedItemsManager::GetAllFreeCraftedItems(ItemType itemType,
                                                                                         TemplateType templateType) const {
    std::vector<std::shared_ptr<CraftedItemBase>> found;
    for (const auto& item : craftedItems)
        if (IsFree(*item, itemType, templateType)) found.push_back(item);
    return found;
}

int CraftedItemsManager::CreateDefaultDrawing(const engine::Texture2D& defaultDrawing) {
    // The pixels are copied into a new texture, so the drawing does not share the one passed in.
    auto texture = std::make_shared<engine::Texture2D>("", defaultDrawing.width(), defaultDrawing.height());
    texture->SetPixels(defaultDrawing.GetPixels());
    texture->Apply();
    auto drawing = std::make_shared<CraftedDrawing>();
    drawing->baseItemID = 0;
    drawing->type = ItemType::Drawing;
    drawing->drawingTemplate = TemplateType::Picture;
    drawing->houseSpot = CraftedDrawing::NOT_HANGING;
    texture->SetName(drawing->TextureName());  // named with the id it has now, 0
    // Must come before AddCraftedItem, which encodes this texture; without it the save fails and
    // -1 is returned.
    drawing->SetItemTexture(texture);
    const int id = AddCraftedItem(drawing, true);
    texture->Apply(false, true);
    return id;
}

std::shared_ptr<engine::Texture2D> CraftedItemsManager::LoadTexture(const std::string& path) {
    // A missing file gives null without a log line, while one that exists but cannot be read is
    // logged as an error.
    if (path.empty() || !platform::DataFolder::FileExists(path)) return nullptr;
    auto bytes = platform::DataFolder::ReadAllBytes(path);
    if (!bytes) {
        platform::Log::Error("Cannot read the crafted picture " + path + ": " + bytes.errorText());
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>("", 1, 1);
    // Bytes that do not decode give null as well, so callers need only one check.
    if (!texture->LoadImage(bytes.value(), path)) return nullptr;
    texture->Apply(false, true);
    return texture;
}
