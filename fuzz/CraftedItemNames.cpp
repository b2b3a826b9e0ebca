// Crafted items' file names: any names in the crafted items folder start the store without a
// crash, each item comes from one picture file named as the store names them, and an item's name
// read back gives the same item. An odd first byte makes files of the names in the rest (cut at
// NUL bytes); an even one makes items from it and saves them as the game does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "fuzz/FuzzSupport.h"
#include "items/store/CraftedItemBase.h"
#include "items/store/CraftedItemsManager.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        platform::DataFolder::SetPath(fuzz::MakeRunFolder("crafted-names", "/dev/shm"));
        platform::PreferenceStore::InitInMemory();
        return std::make_unique<engine::Engine>();
    }();
    return *engine;
}

void EmptyFolder() {
    const fs::path folder = CraftedItemsManager::FolderPath();
    fs::remove_all(folder);
    fs::create_directories(folder);
}

CraftedItemsManager* StartStore() {
    return engine::GameObject::Create("CraftedItemsManager")->AddComponent<CraftedItemsManager>();
}

void StopStore(engine::Engine& engine, CraftedItemsManager* store) {
    engine.DestroyImmediate(store->gameObject());
    FUZZ_CHECK(!CraftedItemsManager::Instance);
}

/// The store's names of its items: one per item, the same for items that read back the same.
std::multiset<std::string> Names(const CraftedItemsManager& store) {
    std::multiset<std::string> names;
    for (const auto& item : store.GetAllCraftedItems()) names.insert(CraftedItemsManager::FileName(*item));
    return names;
}

void AnyNames(engine::Engine& engine, std::string_view input) {
    EmptyFolder();
    std::set<std::string> files;
    for (const auto& [first, second] : fuzz::SplitPairs(input)) {
        for (const std::string& name : {first, second}) {
            // Only what a folder can hold: no separators, no "." or "..", at most 255 bytes.
            if (name.empty() || name == "." || name == ".." || name.size() > 255 || name.find('/') != std::string::npos)
                continue;
            if (platform::DataFolder::WriteAllText(fs::path(CraftedItemsManager::FolderPath()) / name, "x"))
                files.insert(name);
        }
    }
    CraftedItemsManager* store = StartStore();
    // Every item is one of the files, and no file gives two items.
    std::set<std::string> used;
    for (const auto& item : store->GetAllCraftedItems()) {
        FUZZ_CHECK(item->type == ItemType::Hat || item->type == ItemType::Drawing);
        const std::string name = fs::path(item->texturePath).filename().string();
        FUZZ_CHECK(item->texturePath == CraftedItemsManager::FolderPath() + "/" + name);
        FUZZ_CHECK(files.count(name) == 1);
        FUZZ_CHECK(used.insert(name).second);
        FUZZ_CHECK(name.starts_with("ItemBase") && name.ends_with(".png"));
    }
    const std::multiset<std::string> names = Names(*store);
    StopStore(engine, store);
    // Named again as the store names them, the items read back the same.
    std::set<std::string> unique(names.begin(), names.end());
    EmptyFolder();
    for (const std::string& name : unique)
        FUZZ_CHECK(platform::DataFolder::WriteAllText(fs::path(CraftedItemsManager::FolderPath()) / name, "x"));
    CraftedItemsManager* again = StartStore();
    FUZZ_CHECK(Names(*again) == std::multiset<std::string>(unique.begin(), unique.end()));
    StopStore(engine, again);
}

template <class T>
T Take(std::string_view& input) {
    T value{};
    const std::size_t n = std::min(sizeof value, input.size());
    std::memcpy(&value, input.data(), n);
    input.remove_prefix(n);
    return value;
}

void SavedItems(engine::Engine& engine, std::string_view input) {
    EmptyFolder();
    CraftedItemsManager* store = StartStore();
    auto picture = std::make_shared<engine::Texture2D>("drawn", 1, 1);
    picture->Apply();
    for (int count = 0; !input.empty() && count < 8; ++count) {
        const std::uint8_t kind = Take<std::uint8_t>(input);
        std::shared_ptr<CraftedItemBase> item;
        if (kind & 1) {
            auto hat = std::make_shared<CraftedHat>();
            hat->type = ItemType::Hat;
            hat->hatOffset = {Take<float>(input), Take<float>(input), Take<float>(input)};
            item = hat;
        } else {
            auto drawing = std::make_shared<CraftedDrawing>();
            drawing->type = ItemType::Drawing;
            drawing->drawingTemplate = static_cast<TemplateType>((kind >> 1) % 3);
            item = drawing;
        }
        item->baseItemID = Take<std::int32_t>(input);
        item->SetItemTexture(picture);
        if (store->AddCraftedItem(item, true) < 0) continue;
        FUZZ_CHECK(fs::path(item->texturePath).filename().string() == CraftedItemsManager::FileName(*item));
    }
    const std::multiset<std::string> names = Names(*store);
    const std::size_t count = store->GetAllCraftedItems().size();
    StopStore(engine, store);
    // The next start finds every saved item again, under the same name.
    CraftedItemsManager* again = StartStore();
    FUZZ_CHECK(again->GetAllCraftedItems().size() == count);
    FUZZ_CHECK(Names(*again) == names);
    StopStore(engine, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    engine::Engine& engine = TheEngine();
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        AnyNames(engine, input);
    else
        SavedItems(engine, input);
    // A frame ends as in the game, so the engine lets go of what it kept for the destroyed objects.
    engine.Step(1.0f / 60.0f);
    return 0;
}
