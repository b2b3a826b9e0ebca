/*
 * Builds creatures from rig descriptions, first for each animal of the game's own catalogue at
 * four stages, then from deliberately broken data. The first test checks that the parts and the
 * skin fit the stage. The second checks that faults end up in the log while Build still returns a
 * creature that can stand and update.
 */
#include <string>

#include "creatures/CreatureRig.h"
#include "creatures/animation/JumpingController.h"
#include "creatures/animation/WalkController.h"
#include "creatures/dialog/DialogController.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/CreatureFixture.h"

namespace {

using Stage = AnimalManager::AnimalStage;

class CreatureRigTest : public CreatureFixture {};

TEST_F(CreatureRigTest, EveryGameCreatureBuildsAtEveryStageInItsSkinWithItsIdleLoop) {
    // Reads the game's catalogue from its default path, so an animal added there is covered
    // without a change here.
    auto game = AnimalManagerData::Load(AnimalManagerData::DEFAULT_PATH);
    ASSERT_TRUE(game);
    const CreatureRig* rig = CreatureRig::Get();
    EXPECT_TRUE(rig->loadErrors().empty()) << log.Dump();
    for (const auto& entry : game->animalDict()) {
        for (Stage stage : {Stage::Egg, Stage::Baby, Stage::Kid, Stage::Adult}) {
            // The stage is saved as well as passed to Build, because GetFullSkinName takes only
            // the key and has to find the same stage for the names to match.
            SavedData::SetInt("Unlocked_Animal_" + entry.Key, static_cast<int>(stage));
            engine::GameObject* object = rig->Build(entry.Key, stage, {1, 0, 2});
            auto* skeleton = object->GetComponent<engine::SkeletonAnimation>();
            ASSERT_TRUE(skeleton && skeleton->skeleton());
            ASSERT_TRUE(skeleton->skeleton()->skin()) << entry.Key;
            EXPECT_EQ(skeleton->skeleton()->skin()->name(), AnimalManager::GetFullSkinName(entry.Key));
            EXPECT_FALSE(skeleton->AnimationName().empty());
            const bool grown = stage == Stage::Kid || stage == Stage::Adult;
            // An egg cannot jump but does have a dialog; walking is checked only for kids and
            // adults.
            EXPECT_EQ(object->GetComponent<JumpingController>() != nullptr, stage != Stage::Egg);
            EXPECT_TRUE(object->GetComponent<DialogController>());
            if (grown) {
                EXPECT_EQ(object->GetComponent<WalkController>()->isBird,
                          entry.Value.type == AnimalData::AnimalType::Bird);
            }
            // Removed at once, so creatures do not pile up across the catalogue.
            engine::DestroyImmediate(object);
        }
    }
    // Build replaces an unusable skeleton with the rig's own and carries on, so the log is what
    // shows that no animal needed the replacement.
    EXPECT_FALSE(log.HasContaining("has no usable skeleton"));
}

TEST_F(CreatureRigTest, BadRigsAndMissingSkeletonsAreLoggedAndTheCreatureStillStands) {
    MakeCatalogue({"cat"});
    // A clip can be given as a plain name or as an object with a weight. The missing clip is
    // reported with its rig and list, and the rig can still build.
    auto rig = CreatureRig::FromJson(
        R"({"rigs": {"fourlegged": {"skeleton": "test/skeletons/body", "idle": "idle/bodyFrontIdle01",
                                   "walk": {"stayRefs": ["idle/bodyFrontIdle01", {"asset": "walk/missing", "weight": 2}]}}}})",
        "test/rigs.json");
    EXPECT_TRUE(log.HasContaining("test/rigs.json: rig \"fourlegged\" walk.stayRefs names the animation \"walk/missing\""));
    // Clears the catalogue made above, so that the cat is now described only by the broken entry.
    AnimalManagerData::ResetForTests();
    AnimalData broken;
    broken.skeleton = "skeletons/nowhere";
    AnimalManagerData::Create({{"cat", broken}});
    SavedData::SetInt("Unlocked_Animal_cat", 4);
    engine::GameObject* object = rig->Build("cat", Stage::Adult, {0, 0, 0});
    EXPECT_TRUE(log.HasContaining("\"cat\" has no usable skeleton (\"skeletons/nowhere\"); it uses \"test/skeletons/body\""));
    // The idle loop comes from the rig, so it plays on the replacement skeleton too.
    EXPECT_EQ(object->GetComponent<engine::SkeletonAnimation>()->AnimationName(), "idle/bodyFrontIdle01");
    // A few frames make the controllers update on the replacement skeleton, beyond merely being
    // built.
    StepFrames(3);
}

}  // namespace
