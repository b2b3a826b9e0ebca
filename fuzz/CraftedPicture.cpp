// Crafted pictures: any file in the crafted items folder loads as a texture or is refused (never a
// crash, never a giant allocation), a refused picture leaves the texture as it was, and pixels
// saved as the store saves them load back unchanged. An odd first byte reads the rest as the file;
// an even one makes pixels from it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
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

namespace {

CraftedItemsManager& TheStore() {
    static std::unique_ptr<engine::Engine> engine;
    static CraftedItemsManager* store = [] {
        platform::DataFolder::SetPath(fuzz::MakeRunFolder("crafted-picture", "/dev/shm"));
        platform::PreferenceStore::InitInMemory();
        engine = std::make_unique<engine::Engine>();
        return engine::GameObject::Create("CraftedItemsManager")->AddComponent<CraftedItemsManager>();
    }();
    return *store;
}

/// A readable texture of the image's pixels.
std::shared_ptr<engine::Texture2D> CopyOf(const engine::PixelImage& image) {
    auto texture = std::make_shared<engine::Texture2D>("copy", image.width(), image.height());
    texture->SetPixels32(image.pixels());
    texture->Apply();
    return texture;
}

/// The store's way out and in again: a drawing saved under its name, then its file loaded.
std::shared_ptr<engine::Texture2D> SaveAndLoad(const std::shared_ptr<engine::Texture2D>& picture) {
    CraftedDrawing drawing;
    drawing.itemID = 1;
    drawing.SetItemTexture(picture);
    FUZZ_CHECK(TheStore().SaveCraftedItem(drawing));
    return CraftedItemsManager::LoadTexture(drawing.texturePath);
}

void CheckSamePixels(const engine::PixelImage& a, const engine::PixelImage& b) {
    FUZZ_CHECK(a.width() == b.width() && a.height() == b.height());
    FUZZ_CHECK(a.pixels() == b.pixels());
}

void ReadAnyFile(std::string_view bytes) {
    const std::string path = CraftedItemsManager::FolderPath() + "/ItemBaseDrawing_0_ID_0_0.png";
    FUZZ_CHECK(platform::DataFolder::WriteAllText(path, bytes));
    std::shared_ptr<engine::Texture2D> loaded = CraftedItemsManager::LoadTexture(path);

    // The same bytes over a texture that already has pixels: a refusal changes nothing.
    engine::Texture2D before("before", 3, 2);
    before.Fill({0.2f, 0.4f, 0.6f, 1});
    before.Apply();
    const engine::PixelImage kept = before.pixels();
    const bool read = before.LoadImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "fuzz");
    FUZZ_CHECK(read == (loaded != nullptr));
    if (!read) {
        CheckSamePixels(before.pixels(), kept);
        CheckSamePixels(*before.image(), kept);
        return;
    }
    const engine::PixelImage& image = *loaded->image();
    FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    FUZZ_CHECK(image.pixels().size() == static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    CheckSamePixels(before.pixels(), image);
    // What loaded, saved again by the store, loads as the same pixels.
    std::shared_ptr<engine::Texture2D> again = SaveAndLoad(CopyOf(image));
    FUZZ_CHECK(again);
    CheckSamePixels(*again->image(), image);
}

void MakePixels(std::string_view input) {
    if (input.size() < 2) return;
    const int width = 1 + static_cast<unsigned char>(input[0]) % 48;
    const int height = 1 + static_cast<unsigned char>(input[1]) % 48;
    const std::string_view bytes = input.substr(2);
    engine::PixelImage image(width, height);
    std::size_t at = 0;
    for (engine::Color32& pixel : image.pixels()) {
        auto next = [&]() -> std::uint8_t { return bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[at++ % bytes.size()]); };
        pixel.r = next();
        pixel.g = next();
        pixel.b = next();
        pixel.a = next();
    }
    std::shared_ptr<engine::Texture2D> loaded = SaveAndLoad(CopyOf(image));
    FUZZ_CHECK(loaded);
    CheckSamePixels(*loaded->image(), image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    TheStore();
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        ReadAnyFile(input);
    else
        MakePixels(input);
    return 0;
}
