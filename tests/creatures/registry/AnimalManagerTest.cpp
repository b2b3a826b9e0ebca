/*
 * Checks how creature progress is stored, announced and read back. Two saved integers describe a
 * creature: "Unlocked_Animal_<key>" holds its stage, "Animal_<key>_Unlocked" its number in the
 * order of unlocking. Tests fill the store, make a manager that loads from it in catalogue order,
 * and watch static events for what it announces. Several getters are static and work from the
 * saved values alone, without a manager.
 */
#include <string>
#include <utility>
#include <vector>

#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "tests/support/CreatureFixture.h"

namespace {

using Stage = AnimalManager::AnimalStage;

class AnimalManagerTest : public CreatureFixture {};

TEST_F(AnimalManagerTest, FreshStoreLoadsNothingAndAnnouncesTheLoadOnce) {
    MakeCatalogue({"cat", "bunny", "fox"});
    int loads = 0, perCreature = 0;
    // Handlers are added before MakeManager, because the load is announced while the manager is
    // being made.
    AnimalManager::OnAnimalManagerLoad.Add([&] { ++loads; });
    AnimalManager::OnLoadAnimal.Add([&](const std::string&, Stage) { ++perCreature; });
    AnimalManager* manager = MakeManager();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(perCreature, 0);
    EXPECT_TRUE(manager->GetUnlockedAnimals().empty());
}

// The store is empty, so unlocking fox first brings in cat as an egg with number 1, and fox
// follows as number 2. Both raise the unlock event, in that order, and neither raises the
// stage-change event.
TEST_F(AnimalManagerTest, UnlockingAnotherCreatureFirstUnlocksTheCatAsEgg) {
    MakeCatalogue({"cat", "bunny", "fox"});
    AnimalManager* manager = MakeManager();
    std::vector<std::string> unlocked;
    int stateChanges = 0;
    AnimalManager::OnUnlockAnimal.Add([&](const std::string& key) { unlocked.push_back(key); });
    AnimalManager::OnAnimalStateChanged.Add([&](const std::string&, Stage) { ++stateChanges; });

    manager->UnlockAnimal("fox", Stage::Kid);

    // The default of -1 tells a value that was never written from a stored one. Stage Egg is saved
    // as 1 and Kid as 3.
    EXPECT_EQ(SavedData::GetInt("Unlocked_Animal_cat", -1), 1);
    EXPECT_EQ(SavedData::GetInt("Animal_cat_Unlocked", -1), 1);
    EXPECT_EQ(SavedData::GetInt("Unlocked_Animal_fox", -1), 3);
    EXPECT_EQ(SavedData::GetInt("Animal_fox_Unlocked", -1), 2);
    EXPECT_EQ(unlocked, (std::vector<std::string>{"cat", "fox"}));
    EXPECT_EQ(stateChanges, 0);
    EXPECT_EQ(manager->GetUnlockedAnimals(), (std::vector<std::string>{"cat", "fox"}));
}

TEST_F(AnimalManagerTest, LoadingKeepsCatalogueOrderAndNumbersCreaturesWithoutNumbers) {
    MakeCatalogue({"cat", "bunny", "fox", "frog"});
    // Saved fox first and bunny second, the reverse of the catalogue, and without numbers. Loading
    // walks the catalogue, so bunny becomes 1 and fox 2. Cat and frog have no saved stage and are
    // not announced.
    SavedData::SetInt("Unlocked_Animal_fox", 2);
    SavedData::SetInt("Unlocked_Animal_bunny", 4);
    std::vector<std::pair<std::string, Stage>> loaded;
    AnimalManager::OnLoadAnimal.Add([&](const std::string& key, Stage stage) { loaded.emplace_back(key, stage); });
    AnimalManager* manager = MakeManager();
    EXPECT_EQ(manager->GetUnlockedAnimals(), (std::vector<std::string>{"bunny", "fox"}));
    EXPECT_EQ(AnimalManager::GetAnimalNumber("bunny"), 1);
    EXPECT_EQ(AnimalManager::GetAnimalNumber("fox"), 2);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1], std::make_pair(std::string("fox"), Stage::Baby));
}

// The stored 7 is ignored for the cat, while a key with no number reads as 0.
TEST_F(AnimalManagerTest, TheCatIsAlwaysNumberOne) {
    MakeCatalogue({"cat"});
    SavedData::SetInt("Animal_cat_Unlocked", 7);
    EXPECT_EQ(AnimalManager::GetAnimalNumber("cat"), 1);
    EXPECT_EQ(AnimalManager::GetAnimalNumber("nobody"), 0);
}

TEST_F(AnimalManagerTest, StageChangesAreAnnouncedOnlyWhenTheyChange) {
    MakeCatalogue({"cat"});
    AnimalManager* manager = MakeManager();
    std::vector<Stage> changes;
    AnimalManager::OnAnimalStateChanged.Add([&](const std::string&, Stage stage) { changes.push_back(stage); });
    manager->SetAnimalStage("cat", Stage::Baby);
    // Repeats the stage already held, so it must raise no event: three calls give two changes.
    manager->SetAnimalStage("cat", Stage::Baby);
    manager->SetAnimalStage("cat", Stage::Kid);
    EXPECT_EQ(changes, (std::vector<Stage>{Stage::Baby, Stage::Kid}));
}

TEST_F(AnimalManagerTest, FakeUnlockHasNoFirstCreatureRuleOnPurpose) {
    // Copied on purpose: only story test mode and the debug console use it.
    MakeCatalogue({"cat", "fox"});
    AnimalManager* manager = MakeManager();
    int unlocks = 0;
    std::vector<Stage> changes;
    AnimalManager::OnUnlockAnimal.Add([&](const std::string&) { ++unlocks; });
    AnimalManager::OnAnimalStateChanged.Add([&](const std::string&, Stage stage) { changes.push_back(stage); });
    // Unlike UnlockAnimal, this leaves the cat locked, so fox takes number 1. It raises the
    // stage-change event rather than the unlock event, and does so even on the second call, where
    // the stage stays Adult.
    manager->FakeUnlockAnimal("fox", Stage::Adult);
    manager->FakeUnlockAnimal("fox", Stage::Adult);
    EXPECT_TRUE(manager->IsAnimalLocked("cat"));
    EXPECT_EQ(AnimalManager::GetAnimalNumber("fox"), 1);
    EXPECT_EQ(unlocks, 0);
    EXPECT_EQ(changes, (std::vector<Stage>{Stage::Adult, Stage::Adult}));
}

TEST_F(AnimalManagerTest, CountsAndListsByStage) {
    MakeCatalogue({"cat", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
    AnimalManager* manager = MakeManager();
    // Unlocking the cat first keeps the first-creature rule out of the counts. Of ten creatures
    // three are unlocked, which leaves seven locked.
    manager->UnlockAnimal("cat", Stage::Egg);
    manager->UnlockAnimal("a3", Stage::Kid);
    manager->UnlockAnimal("a5", Stage::Kid);
    EXPECT_EQ(manager->AnimalCountOfStage(Stage::Locked), 7);
    EXPECT_EQ(manager->AnimalCountOfStage(Stage::Kid), 2);
    EXPECT_EQ(manager->AnimalCountOfStage(Stage::Egg), 1);
    EXPECT_EQ(manager->GetAllAnimalsOfStage(Stage::Kid), (std::vector<std::string>{"a3", "a5"}));
    EXPECT_EQ(manager->GetAllAnimalsOfStage(Stage::Locked).size(), 7u);
    // The catalogue adds its own "any" key after the ten given, hence 11 keys. It is no creature,
    // as the locked count of 7 rather than 8 shows.
    EXPECT_EQ(catalogue->Keys().back(), "any");
    EXPECT_EQ(catalogue->Keys().size(), 11u);
}

TEST_F(AnimalManagerTest, SkinNamesForEveryStageUseOneSlash) {
    // The second list holds the birds, whose skins live under "birds/" instead of "animals/".
    MakeCatalogue({"cat"}, {"chick"});
    struct Case {
        std::string key;
        Stage stage;
        std::string full, bare;
    };
    // Kid shares the baby skin. The bare name drops the "animals/" or "birds/" prefix but keeps
    // "eggs/", a locked creature has a prefix and no name, and a key outside the catalogue is
    // treated as an ordinary animal.
    const Case cases[] = {
        {"cat", Stage::Locked, "animals/", ""},
        {"cat", Stage::Egg, "eggs/cat egg", "eggs/cat egg"},
        {"cat", Stage::Baby, "animals/cat baby", "cat baby"},
        {"cat", Stage::Kid, "animals/cat baby", "cat baby"},
        {"cat", Stage::Adult, "animals/cat", "cat"},
        {"chick", Stage::Kid, "birds/chick baby", "chick baby"},
        {"chick", Stage::Adult, "birds/chick", "chick"},
        {"unknown", Stage::Adult, "animals/unknown", "unknown"},
    };
    for (const Case& c : cases) {
        // Writes the stage straight to the store. No manager is made here, so the getters must
        // read the saved value afresh for each case.
        SavedData::SetInt("Unlocked_Animal_" + c.key, static_cast<int>(c.stage));
        EXPECT_EQ(AnimalManager::GetFullSkinName(c.key), c.full) << c.key << " " << static_cast<int>(c.stage);
        EXPECT_EQ(AnimalManager::GetSkinName(c.key), c.bare);
    }
}

// A stage that is text or outside the enum reads as Locked and logs an error naming the saved key.
// One bad entry must not spoil the others: fox still loads.
TEST_F(AnimalManagerTest, DamagedOrOutOfRangeStagesReadAsLockedWithAnError) {
    MakeCatalogue({"cat", "bunny", "fox"});
    SavedData::SetString("Unlocked_Animal_cat", "two");
    SavedData::SetInt("Unlocked_Animal_bunny", 9);
    SavedData::SetInt("Unlocked_Animal_fox", 2);
    AnimalManager* manager = MakeManager();
    EXPECT_EQ(AnimalManager::GetAnimalStage("cat"), Stage::Locked);
    EXPECT_EQ(AnimalManager::GetAnimalStage("bunny"), Stage::Locked);
    EXPECT_EQ(manager->GetUnlockedAnimals(), (std::vector<std::string>{"fox"}));
    EXPECT_TRUE(log.HasContaining("\"Unlocked_Animal_cat\" is not a whole number"));
    EXPECT_TRUE(log.HasContaining("\"Unlocked_Animal_bunny\" = 9 is out of range"));
}

TEST_F(AnimalManagerTest, ASecondRegistryDestroysItself) {
    MakeCatalogue({"cat"});
    AnimalManager* first = MakeManager();
    AnimalManager* second = MakeManager();
    // The second manager gives way to the first by the end of this frame, so its pointer is only
    // compared afterwards, not followed.
    StepFrames(1);
    EXPECT_EQ(AnimalManager::Instance.get(), first);
    EXPECT_NE(second, first);
}

TEST_F(AnimalManagerTest, TheGameCatalogueLoadsCleanlyWithTheCatFirst) {
    auto data = AnimalManagerData::Load(AnimalManagerData::DEFAULT_PATH);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->loadErrors().empty()) << log.Dump();
    ASSERT_GE(data->animalDict().size(), 11u);
    EXPECT_EQ(data->animalDict().front().Key, "cat");
    // Each comparison adds 0 or 1, so the sum is the number of birds.
    int birds = 0;
    for (const auto& entry : data->animalDict()) birds += entry.Value.type == AnimalData::AnimalType::Bird;
    EXPECT_GE(birds, 2);
}

// The two rows fail differently: one names a skeleton that cannot be found, the other a skeleton
// that lacks the skin derived from its key, "animals/ghost". Neither stops the load, and the
// faulty cat row keeps its valid egg skeleton.
TEST_F(AnimalManagerTest, ACatalogueRowNamingAMissingSkeletonOrSkinIsAnErrorNamingFileAndKey) {
    MakeCatalogue({"cat"});
    AnimalManagerData::ResetForTests();
    auto data = AnimalManagerData::FromJson(
        R"({"entries": [{"Key": "cat", "Value": {"skeleton": "skeletons/nowhere", "eggSkeleton": "test/skeletons/egg"}},
                        {"Key": "ghost", "Value": {"skeleton": "test/skeletons/body", "eggSkeleton": "test/skeletons/egg"}}]})",
        "catalogues/broken.json");
    ASSERT_TRUE(data);
    EXPECT_TRUE(log.HasContaining("catalogues/broken.json: \"cat\" skeleton refers to \"skeletons/nowhere\""));
    EXPECT_TRUE(log.HasContaining("catalogues/broken.json: \"ghost\" skeleton \"test/skeletons/body\" has no skin \"animals/ghost\""));
    EXPECT_EQ(data->GetValue("cat").eggSkeleton, "test/skeletons/egg");
}

}  // namespace
