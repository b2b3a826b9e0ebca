/*
 * Exercises the store of crafted hats and drawings against a real folder, where each added item
 * becomes a PNG whose name carries its data. The helpers build items in memory, AddCraftedItem
 * gives them an id and a file, and Restart makes a new store that rebuilds the items from the file
 * names. Who wears a hat is not in the name: it comes from the "Hat_" records in SavedData, read
 * against the catalogue of creatures. The folder is made by the first MakeStore, so a test must
 * call that before it lists or writes files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "foundation/save/SavedData.h"
#include "items/store/CraftedItemsManager.h"
#include "platform/DataFolder.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/SavedDataFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class CraftedItemsManagerTest : public SavedDataFixture {
protected:
    CraftedItemsManagerTest() {
        SavedData::Init();
        animals = AnimalManagerData::Create({{"cat", AnimalData{}}, {"dog", AnimalData{}}, {"owl", AnimalData{}}});
    }
    ~CraftedItemsManagerTest() override {
        // Instance is static and outlives the fixture, so it is cleared here to keep one test's
        // store from reaching the next.
        CraftedItemsManager::Instance.reset();
    }

    CraftedItemsManager* MakeStore() {
        return GameObject::Create("CraftedItemsManager")->AddComponent<CraftedItemsManager>();
    }
    /// A store made again over the same folder, as at the next start.
    CraftedItemsManager* Restart(CraftedItemsManager* old) {
        // The old store is gone at once, before the new one is made, so callers must overwrite
        // their pointer with the returned one.
        DestroyImmediate(old->gameObject());
        return MakeStore();
    }
    static std::shared_ptr<Texture2D> Picture(Color color, int width = 4, int height = 3) {
        auto texture = std::make_shared<Texture2D>("drawn", width, height);
        texture->Fill(color);
        texture->Apply();
        return texture;
    }
    // The id is left unset because AddCraftedItem assigns it; base is only the kind of item drawn
    // on, and several items may share it.
    static std::shared_ptr<CraftedDrawing> Drawing(int base, TemplateType kind, Color color = {1, 0, 0, 1}) {
        auto drawing = std::make_shared<CraftedDrawing>();
        drawing->baseItemID = base;
        drawing->type = ItemType::Drawing;
        drawing->drawingTemplate = kind;
        drawing->SetItemTexture(Picture(color));
        return drawing;
    }
    static std::shared_ptr<CraftedHat> Hat(int base, Vec3 offset) {
        auto hat = std::make_shared<CraftedHat>();
        hat->baseItemID = base;
        hat->type = ItemType::Hat;
        hat->hatOffset = offset;
        hat->SetItemTexture(Picture({0, 0, 1, 1}));
        return hat;
    }
    static std::vector<std::string> Files() {
        std::vector<std::string> names;
        // A directory iterator gives its entries in no set order, so the names are sorted before
        // they are compared.
        for (const auto& entry : fs::directory_iterator(CraftedItemsManager::FolderPath()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void WriteStray(const std::string& name, const std::string& bytes = "not a picture") {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the next restart. A stream does not create folders, so a store must already have made
        // this one.
        std::ofstream(CraftedItemsManager::FolderPath() + "/" + name) << bytes;
    }

    // Held for the whole test; its order, cat before dog before owl, decides who keeps a hat that
    // two creatures claim.
    std::shared_ptr<AnimalManagerData> animals;
};

}  // namespace

TEST_F(CraftedItemsManagerTest, NewIdsAreTheSmallestFreeIdFromTheItemCountOn) {
    struct Case {
        std::vector<int> ids;
        int next;
    };
    // The search starts at the number of items, not at zero. Ids 0, 1, 3 start it at 3, which is
    // taken, so it gives 4; ids 5, 6 start it at 2, which is free although it is below both.
    for (const Case& c : {Case{{}, 0}, Case{{0, 1, 3}, 4}, Case{{5, 6}, 2}, Case{{2, 0}, 3}}) {
        CraftedItemsManager store;
        for (int id : c.ids) {
            auto item = std::make_shared<CraftedDrawing>();
            item->itemID = id;
            store.craftedItems.push_back(item);
        }
        EXPECT_EQ(store.GetNewId(), c.next) << c.ids.size() << " items";
    }
}

TEST_F(CraftedItemsManagerTest, ItemsAreWrittenUnderTheirNamesAndComeBackAtTheNextStart) {
    CraftedItemsManager* store = MakeStore();
    EXPECT_TRUE(log.Has("create new crated items folder"));
    EXPECT_EQ(store->AddCraftedItem(Drawing(3, TemplateType::Book), true), 0);
    EXPECT_EQ(store->AddCraftedItem(Hat(2, {0.1f, -0.25f, 0}), true), 1);
    EXPECT_EQ(store->AddCraftedItem(Drawing(12, TemplateType::Canvas, {0, 1, 0, 1}), true), 2);
    // A name holds the base item, the id and one last field: the template number for a drawing,
    // the offset for a hat. Base 12, id 2, Canvas gives "ItemBaseDrawing_12_ID_2_2.png". It sorts
    // before base 3 because the names are compared as text. Offsets are written with two decimals,
    // so finer ones would not survive a restart.
    EXPECT_EQ(Files(), (std::vector<std::string>{"ItemBaseDrawing_12_ID_2_2.png", "ItemBaseDrawing_3_ID_0_1.png",
                                                 "ItemBaseHat_2_ID_1_(0.10, -0.25, 0.00).png"}));
    EXPECT_TRUE(log.Has("Saved image " + CraftedItemsManager::FolderPath() + "/ItemBaseDrawing_3_ID_0_1.png"));
    // Written after the hat with id 1 was added, so only the next start can turn this record into
    // its animalKey.
    SavedData::SetInt("Hat_dog", 1);

    store = Restart(store);
    ASSERT_EQ(store->craftedItems.size(), 3u);
    auto canvas = store->GetCraftedItemDrawing(2);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->baseItemID, 12);
    EXPECT_EQ(canvas->drawingTemplate, TemplateType::Canvas);
    EXPECT_EQ(canvas->houseSpot, -1);
    EXPECT_EQ(canvas->itemTexture, nullptr) << "pictures load when first asked for";
    auto texture = canvas->GetItemTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->name(), "(runtime) crafted Drawing texture id 2");
    EXPECT_EQ(texture->image()->At(1, 1).g, 255);

    auto hat = std::dynamic_pointer_cast<CraftedHat>(store->GetCraftedItem(ItemType::Hat, 1));
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->baseItemID, 2);
    EXPECT_FLOAT_EQ(hat->hatOffset.x, 0.1f);
    EXPECT_FLOAT_EQ(hat->hatOffset.y, -0.25f);
    EXPECT_FLOAT_EQ(hat->hatOffset.z, 0.0f);
    EXPECT_EQ(hat->animalKey, "dog");
    // Id 1 exists but belongs to the hat, so a lookup that also names a type must match both.
    EXPECT_EQ(store->GetCraftedItem(ItemType::Drawing, 1), nullptr);
}

TEST_F(CraftedItemsManagerTest, StrayAndDamagedFilesAreLoggedAndTheOtherItemsKept) {
    CraftedItemsManager* store = MakeStore();
    store->AddCraftedItem(Drawing(1, TemplateType::Picture), true);
    WriteStray("Item.png");
    WriteStray("ItemBaseHat.png");
    WriteStray("ItemBaseDrawing_4_ID_.png");
    WriteStray("ItemBaseDefault_0_ID_9_.png");
    WriteStray("ItemBaseDrawing_5_ID_7_0.png");  // named well, but its picture is damaged
    store = Restart(store);
    // The two items are the intact drawing 0 and drawing 7, whose id comes from its name alone.
    // Damage inside a picture does not show at the start, because the file is not decoded until
    // its texture is asked for.
    ASSERT_EQ(store->craftedItems.size(), 2u);
    EXPECT_EQ(log.CountContaining("is not a crafted picture; it is skipped"), 3) << log.Dump();
    EXPECT_NE(store->GetCraftedItemDrawing(0)->GetItemTexture(), nullptr);
    auto damaged = store->GetCraftedItemDrawing(7);
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->GetItemTexture(), nullptr);
    EXPECT_EQ(damaged->GetItemSprite(), nullptr);
    EXPECT_TRUE(log.HasContaining("Cannot read PNG")) << log.Dump();
}

TEST_F(CraftedItemsManagerTest, FreeItemsAreUnwornHatsAndUnhungDrawingsOfTheTemplate) {
    CraftedItemsManager* store = MakeStore();
    auto hung = Drawing(0, TemplateType::Book);
    store->AddCraftedItem(hung, true);
    store->AddCraftedItem(Drawing(1, TemplateType::Book), true);
    store->AddCraftedItem(Drawing(2, TemplateType::Picture), true);
    auto worn = Hat(0, {});
    store->AddCraftedItem(worn, true);
    store->AddCraftedItem(Hat(1, {}), true);
    // House spot 0 is a real place and -1 means not hung, so a free drawing cannot be recognised
    // by testing for zero.
    hung->houseSpot = 0;
    worn->animalKey = "cat";
    EXPECT_EQ(store->GetFreeCraftedItemsCount(ItemType::Drawing, TemplateType::Book), 1);
    EXPECT_EQ(store->GetFreeCraftedItemsCount(ItemType::Drawing, TemplateType::Canvas), 0);
    // The template plays no part for hats: two exist, one is on the cat, and the count is 1
    // whatever template is passed.
    EXPECT_EQ(store->GetFreeCraftedItemsCount(ItemType::Hat, TemplateType::Picture), 1);
    EXPECT_EQ(store->GetFreeCraftedItemsCount(ItemType::Currency, TemplateType::Picture), 0);
    EXPECT_EQ(store->GetAllCraftedItemsOfType(ItemType::Hat).size(), 2u);
    EXPECT_EQ(store->GetAllCraftedItemsOfType(ItemType::Drawing).size(), 3u);
}

TEST_F(CraftedItemsManagerTest, ADeletedHatIsMovingItsFileGoneAndNoCreatureStillWearsItsId) {
    CraftedItemsManager* store = MakeStore();
    auto hat = Hat(0, {});
    store->AddCraftedItem(hat, true);
    store->AddCraftedItem(Drawing(0, TemplateType::Picture), true);
    hat->animalKey = "cat";
    SavedData::SetInt("Hat_cat", 0);
    SavedData::SetInt("Hat_owl", 0);  // a second record of the same hat
    // Copied before the delete, so the check on disk does not depend on what the delete leaves in
    // the hat.
    const std::string file = hat->texturePath;
    store->DeleteCraftedItem(0);
    // The caller may still hold the deleted hat, so it is marked with a key that is neither a
    // creature nor the empty key of an unworn hat.
    EXPECT_EQ(hat->animalKey, "MOVING");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(store->GetCraftedItem(0), nullptr);
    EXPECT_EQ(store->GetFreeCraftedItemsCount(ItemType::Hat, TemplateType::Picture), 0);
    // The default of 5 tells a record reset to -1 from one that is missing. Both records must go,
    // not just the one matching animalKey, or a later hat given id 0 would appear on the owl.
    EXPECT_EQ(SavedData::GetInt("Hat_cat", 5), -1);
    EXPECT_EQ(SavedData::GetInt("Hat_owl", 5), -1);

    // The freed id goes to the next hat, which nobody wears after a restart.
    EXPECT_EQ(store->AddCraftedItem(Hat(3, {}), true), 2);
    // The new hat got id 2: one item was left, so the search began at 1, found this drawing there
    // and moved on.
    auto drawing = store->GetCraftedItemDrawing(1);
    store->DeleteCraftedItem(1);
    // Drawings have their own mark for deleted, -2, distinct from the -1 of one that merely hangs
    // nowhere.
    EXPECT_EQ(drawing->houseSpot, -2);
    store = Restart(store);
    ASSERT_EQ(store->craftedItems.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<CraftedHat>(store->craftedItems[0])->animalKey, "");
}

TEST_F(CraftedItemsManagerTest, TwoCreaturesNamingOneHatLeaveItToTheFirstInTheCatalogue) {
    CraftedItemsManager* store = MakeStore();
    store->AddCraftedItem(Hat(0, {}), true);
    // The owl's record is written first on purpose, so that the order of writing cannot explain
    // why the dog wins.
    SavedData::SetInt("Hat_owl", 0);
    SavedData::SetInt("Hat_dog", 0);
    store = Restart(store);
    EXPECT_EQ(std::dynamic_pointer_cast<CraftedHat>(store->craftedItems[0])->animalKey, "dog");
}

TEST_F(CraftedItemsManagerTest, TheDefaultDrawingIsACopyStoredAsAPictureAndThePictureObjectIsScaledBySize) {
    CraftedItemsManager* store = MakeStore();
    auto source = Picture({1, 1, 0, 1}, 8, 300);
    const int id = store->CreateDefaultDrawing(*source);
    auto drawing = store->GetCraftedItemDrawing(id);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->drawingTemplate, TemplateType::Picture);
    // The source was filled through its pixels, while the stored texture no longer gives them out;
    // later pixel work needs the file or the source.
    EXPECT_FALSE(drawing->itemTexture->isReadable());
    EXPECT_TRUE(fs::exists(drawing->texturePath));
    GameObject* tall = drawing->CreateItemImageObject();
    EXPECT_EQ(tall->name(), "Picture 0 0");
    // The scale follows the picture's size: 8 by 300 gives 0.2, while the 4 by 3 picture below
    // gives 0.8.
    EXPECT_FLOAT_EQ(tall->transform()->localScale().x, 0.2f);
    auto small = Drawing(4, TemplateType::Picture);
    store->AddCraftedItem(small, true);
    EXPECT_FLOAT_EQ(small->CreateItemImageObject()->transform()->localScale().x, 0.8f);
}

TEST_F(CraftedItemsManagerTest, AnItemWhosePictureCannotBeWrittenIsNotAdded) {
    CraftedItemsManager* store = MakeStore();
    ASSERT_EQ(store->AddCraftedItem(Drawing(1, TemplateType::Picture), true), 0);
    const fs::path folder = CraftedItemsManager::FolderPath();
    testsupport::ReadOnlyFolder readOnly(folder);
    // Some accounts and file systems write to the folder regardless, and then the failure cannot
    // be provoked.
    if (!readOnly) GTEST_SKIP() << "this file system cannot refuse writes";

    auto refused = Drawing(2, TemplateType::Book);
    EXPECT_EQ(store->AddCraftedItem(refused, true), -1);
    EXPECT_EQ(store->craftedItems.size(), 1u);
    // A refused item keeps no path, so nothing can later take it for one with a file.
    EXPECT_TRUE(refused->texturePath.empty());
    auto noPicture = std::make_shared<CraftedHat>();
    noPicture->type = ItemType::Hat;
    EXPECT_EQ(store->AddCraftedItem(noPicture, true), -1);
    EXPECT_EQ(store->craftedItems.size(), 1u);
}
