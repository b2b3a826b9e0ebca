#include <map>
#include <memory>
#include <string>
#include <vector>

#include "creatures/ISlotHints.h"
#include "creatures/hats/HatController.h"
#include "creatures/hats/HouseHatsController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "foundation/save/SavedData.h"
#include "tests/support/GrownFixture.h"

namespace {

class HatTest : public GrownFixture {
protected:
    struct StoredHat {
        std::string wearer;
        engine::Vec3 offset;
        std::shared_ptr<engine::Texture> texture;
    };
    /// The crafted hats of the test, by id.
    struct Store : Registered<IHatStore> {
        std::map<int, StoredHat> hats;
        // The returned hat holds functions that look the record up by id when called, not copies.
        // A hat handed out earlier therefore still reads and writes the current wearer, but must
        // not outlive the store.
        std::optional<WearableHat> FindHat(int id) override {
            auto found = hats.find(id);
            if (found == hats.end()) return std::nullopt;
            WearableHat hat;
            hat.itemID = id;
            hat.hatOffset = found->second.offset;
            hat.texture = [this, id] { return hats[id].texture; };
            hat.wearer = [this, id] { return hats[id].wearer; };
            hat.setWearer = [this, id](const std::string& key) { hats[id].wearer = key; };
            return hat;
        }
    };
    /// Counts the head hints shown and hidden.
    struct Hints : Registered<ISlotHints> {
        int shown = 0, hidden = 0;
        void ShowHint(engine::Transform*, const Slot*, const engine::SkeletonComponent*) override { ++shown; }
        void HideHints(engine::Transform*) override { ++hidden; }
    };

    HatTest() {
        manager = MakeManager();
        hats = engine::GameObject::Create("Hats")->AddComponent<HouseHatsController>();
        crafted.hats[4] = {"", {0.5f, 1.5f, 0}, std::make_shared<engine::Texture2D>("hat4", 512, 256)};
        crafted.hats[7] = {"", {0, 2, 0}, std::make_shared<engine::Texture2D>("hat7", 256, 256)};
    }
    // The instance is shared beyond one test, so it is cleared here to keep the next test from
    // meeting this house's hats.
    ~HatTest() override { HouseHatsController::Instance.reset(); }

    /// An adult with a hat object and a head marker; listed with the house's hats.
    HatController* MakeWearer(const std::string& key, engine::Vec3 head) {
        // The body is placed 2 below the requested head position. The controller's hat object,
        // marker and key are filled in before Awake is called by hand, and listing it must succeed
        // because the key is new.
        manager->SetAnimalStage(key, AnimalManager::AnimalStage::Adult);
        Adult* adult = Make<Adult>(key, head - engine::Vec3{0, 2, 0});
        auto* hatObject = engine::GameObject::Create(key + " hat");
        hatObject->AddComponent<engine::MeshRenderer>();
        hatObject->transform()->SetParent(adult->transform(), false);
        auto* marker = engine::GameObject::Create(key + " head");
        marker->transform()->SetPosition(head);
        auto* controller = adult->gameObject()->AddComponent<HatController>();
        controller->hatGO = hatObject;
        controller->hintObject = marker->transform();
        controller->animalKey = key;
        controller->Awake();
        EXPECT_TRUE(hats->TryAddHatToList(key, AnimalManager::AnimalStage::Adult));
        return controller;
    }

    AnimalManager* manager;
    HouseHatsController* hats;
    Store crafted;
    Hints hints;
};

TEST_F(HatTest, ABareAdultWritesNothingAndAWornHatSitsScaledOnTheHead) {
    HatController* cat = MakeWearer("cat", {0, 3, 0});
    // A creature that never wore a hat gets no saved entry, whereas one whose hat was taken off is
    // saved as -1. The two cases stay distinguishable.
    StepFrames(1);
    EXPECT_FALSE(cat->hatGO->activeSelf());
    EXPECT_FALSE(SavedData::HasKey("Hat_cat"));
    EXPECT_FALSE(hats->TryAddHatToList("cat", AnimalManager::AnimalStage::Adult));  // listed once
    EXPECT_FALSE(hats->TryAddHatToList("cat", AnimalManager::AnimalStage::Kid));

    hats->SetHat(cat, HatController::FindHat(4));
    EXPECT_TRUE(cat->hatGO->activeSelf());
    EXPECT_EQ(SavedData::GetInt("Hat_cat", -1), 4);
    EXPECT_EQ(crafted.hats[4].wearer, "cat");
    // The texture is 512 by 256, and the scale keeps that ratio of two to one: 7.66 wide and 3.83
    // high. The position is the stored offset with a depth of -0.001.
    const engine::Vec3 scale = cat->hatGO->transform()->localScale();
    EXPECT_NEAR(scale.x, 7.66f, 1e-4);
    EXPECT_NEAR(scale.y, 3.83f, 1e-4);
    EXPECT_EQ(cat->hatGO->transform()->localPosition(), (engine::Vec3{0.5f, 1.5f, -0.001f}));

    hats->SetHat(cat, std::nullopt);
    EXPECT_FALSE(cat->hatGO->activeSelf());
    EXPECT_EQ(SavedData::GetInt("Hat_cat", 0), -1);
    EXPECT_EQ(crafted.hats[4].wearer, "");
}

TEST_F(HatTest, OneHatHasOneWearer) {
    HatController* cat = MakeWearer("cat", {0, 3, 0});
    HatController* fox = MakeWearer("fox", {4, 3, 0});
    StepFrames(1);
    cat->SetHat(HatController::FindHat(4));
    fox->SetHat(HatController::FindHat(7));
    // The fox takes the cat's hat: the cat goes bare, its record too; the fox's old hat is free.
    fox->SetHat(HatController::FindHat(4));
    EXPECT_EQ(crafted.hats[4].wearer, "fox");
    EXPECT_EQ(crafted.hats[7].wearer, "");
    EXPECT_EQ(SavedData::GetInt("Hat_cat", 0), -1);
    EXPECT_EQ(SavedData::GetInt("Hat_fox", 0), 4);
    EXPECT_FALSE(cat->hatItem);
    EXPECT_FALSE(cat->hatGO->activeSelf());
}

TEST_F(HatTest, TwoRecordsNamingOneHatLeaveItWithTheFirstToLoad) {
    // Both records are written before the creatures exist, so the conflict only shows on loading.
    // The cat is made first and keeps the hat; the fox's record is corrected to -1.
    SavedData::SetInt("Hat_cat", 4);
    SavedData::SetInt("Hat_fox", 4);
    SavedData::SetInt("Hat_owl", 99);  // a hat that no longer exists
    HatController* cat = MakeWearer("cat", {0, 3, 0});
    HatController* fox = MakeWearer("fox", {4, 3, 0});
    HatController* owl = MakeWearer("owl", {8, 3, 0});
    StepFrames(1);
    ASSERT_TRUE(cat->hatItem);
    EXPECT_EQ(cat->hatItem->itemID, 4);
    EXPECT_FALSE(fox->hatItem);
    EXPECT_EQ(crafted.hats[4].wearer, "cat");
    EXPECT_EQ(SavedData::GetInt("Hat_fox", 0), -1);
    EXPECT_FALSE(owl->hatItem);
    EXPECT_EQ(SavedData::GetInt("Hat_owl", 0), 99);  // kept as saved
}

TEST_F(HatTest, HeadsAreFoundInTheirPlaneAndOnlyHatDragsShowHints) {
    HatController* cat = MakeWearer("cat", {0, 3, 0});
    HatController* fox = MakeWearer("fox", {4, 3, 0});
    // The reach is 1. The point (0.5, 3.5) is about 0.71 from the cat's head, and (4, 2) exactly 1
    // from the fox's, which still counts. The point (2, 3) is 2 away from both and finds nobody.
    EXPECT_EQ(hats->CheckIfOverAnimal({0.5f, 3.5f, -40}, 1), cat);  // any depth
    EXPECT_EQ(hats->CheckIfOverAnimal({4, 2, 9}, 1), fox);
    EXPECT_EQ(hats->CheckIfOverAnimal({2, 3, 0}, 1), nullptr);

    hats->OnItemDragStart(ItemType::Drawing);
    EXPECT_EQ(hints.shown, 0);
    EXPECT_FALSE(hats->IsItemBeingDragged());
    hats->OnItemDragStart(ItemType::Hat);
    hats->OnItemDragStart(ItemType::Hat);
    EXPECT_EQ(hints.shown, 2);  // one per head, never a second
    EXPECT_TRUE(hats->IsItemBeingDragged());
    hats->OnItemDragEnd(ItemType::Hat);
    EXPECT_EQ(hints.hidden, 2);
    EXPECT_FALSE(hats->IsItemBeingDragged());
}

}  // namespace
