/*
 * Grows, saves and restores the three blossoms of a nursery plant and checks who may water it.
 * Each test builds the plant from a JSON layout, and the plant reads the saved text while it is
 * being built, so a test that needs saved blossoms must write them first. Waterings run through a
 * helper that records completions, after which the tests compare the blossoms' variants, their
 * renderers and the saved text. The watering progress and the tap handlers are also called
 * directly, without a running animation.
 */
#include <regex>
#include <string>
#include <vector>

#include "creatures/ai/ObjectOfInterest.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneLayout.h"
#include "items/plant/NurseryPlant.h"
#include "items/plant/NurseryPlantScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Stage = AnimalManager::AnimalStage;

class NurseryPlantTest : public GrownFixture {
protected:
    NurseryPlantTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Adult);
    }
    // Steps one frame after building so that the plant has started before a test uses it. The
    // single watering slot is entered without a jump, and the adults in these tests are placed at
    // its x of 1.5.
    NurseryPlant* Build() {
        const SceneLayout layout(nlohmann::json::parse(R"({"nurseryPlant": {
            "position": [0, 0, 1], "wateringSlots": [{"offset": [1.5, 0, -1], "jumpIn": false}]}})"),
                                 "test layout");
        NurseryPlant* plant = BuildNurseryPlant(layout, layout.root()["nurseryPlant"], nullptr);
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
        return plant;
    }
    // Runs either the ordinary watering or the story's one with the same completion callback. The
    // callback also clears the creature's item and raises its action-end event, so the same
    // creature can be sent again, as the loop of forty rounds does.
    std::shared_ptr<std::vector<bool>> Water(NurseryPlant* plant, GrownAnimal* animal, bool story = false) {
        auto results = std::make_shared<std::vector<bool>>();
        auto done = [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        };
        if (story)
            plant->StorytimeActivateWatering(animal, done);
        else
            plant->ActivateWatering(animal, done);
        return results;
    }
    // One number per blossom in slot order; -1 stands for a blossom that has not grown.
    std::vector<int> Variants(const NurseryPlant* plant) {
        std::vector<int> v;
        for (const auto& blossom : plant->blossoms) v.push_back(blossom.variant);
        return v;
    }
    AnimalManager* manager;
};

TEST_F(NurseryPlantTest, ThreeWateringsGrowLeftRightThenMiddleAndTheSavedTextFollows) {
    NurseryPlant* plant = Build();
    Adult* adult = Make<Adult>("fox", {1.5f, 0, 0});
    EXPECT_FALSE(SavedData::GetString(NurseryPlant::SAVEDATA_KEY, std::nullopt));
    // One pattern per watering: the variant is picked by the plant, so a digit is accepted
    // wherever a blossom has grown, and -1 must stand in the places still empty. After the second
    // watering, for example, 3;0;-1 would match.
    const std::vector<std::string> shapes{R"(\d;-1;-1)", R"(\d;\d;-1)", R"(\d;\d;\d)"};
    for (const std::string& shape : shapes) {
        auto results = Water(plant, adult);
        ASSERT_TRUE(StepUntil([&] { return !results->empty(); }, 600));
        EXPECT_EQ(*results, std::vector<bool>{true});
        const std::string saved = SavedData::GetString(NurseryPlant::SAVEDATA_KEY, "");
        EXPECT_TRUE(std::regex_match(saved, std::regex(shape))) << saved;
        // The text in the store must equal the text made from the live blossoms after every
        // watering, not just after the last one.
        EXPECT_EQ(plant->SavedText(), saved);
    }
    for (const auto& blossom : plant->blossoms) EXPECT_TRUE(blossom.renderer->enabled());
    EXPECT_TRUE(plant->AllGrown());
}

TEST_F(NurseryPlantTest, ABlossomGrowsAtTheFirstReportPastAQuarterOncePerWatering) {
    NurseryPlant* plant = Build();
    struct Step {
        float progress;
        int grown;  // blossoms after the report
    };
    // The threshold is exclusive: 0.25 grows nothing and 0.26 grows the first blossom. The reports
    // at 0.5 and 1.0 are past the quarter too, yet the count stays at 1 because this watering has
    // already had its growth.
    for (const Step& s : std::vector<Step>{{0.1f, 0}, {0.25f, 0}, {0.26f, 1}, {0.5f, 1}, {1.0f, 1}}) {
        plant->OnWateringProgress(s.progress);
        int grown = 0;
        for (int v : Variants(plant)) grown += v != -1;
        EXPECT_EQ(grown, s.grown) << s.progress;
    }
    // Clearing the flag makes the plant ready to grow again, so the 0.9 report below can be held
    // back only by the interruption.
    plant->animationProgressFlag = false;
    plant->interrupted = true;  // an interrupted watering grows nothing
    plant->OnWateringProgress(0.9f);
    // The first blossom already grew in place 0, so place 1 is the next that would have been
    // filled.
    EXPECT_EQ(Variants(plant)[1], -1);
}

TEST_F(NurseryPlantTest, TheSavedBlossomsComeBackAfterARestartAndADamagedValueShowsNoneThere) {
    struct Case {
        const char* saved;
        std::vector<int> variants;
        bool error;
    };
    // Each place is read by itself, so one bad piece does not cost the others. In 9;0;3 the first
    // place becomes -1 and is logged as an error, while 0 and 3 are kept; in x;1 the unreadable
    // first piece and the absent third are empty without an error.
    for (const Case& c : std::vector<Case>{{"2;-1;0", {2, -1, 0}, false},
                                           {"x;1", {-1, 1, -1}, false},  // unreadable and missing pieces: empty
                                           {"9;0;3", {-1, 0, 3}, true},  // no ninth picture
                                           {"", {-1, -1, -1}, false}}) {
        SavedData::SetString(NurseryPlant::SAVEDATA_KEY, c.saved);
        // Cleared so that the count below covers just the messages of this case's build.
        log.Clear();
        NurseryPlant* plant = Build();
        EXPECT_EQ(Variants(plant), c.variants) << c.saved;
        for (std::size_t i = 0; i < plant->blossoms.size(); ++i)
            EXPECT_EQ(plant->blossoms[i].renderer->enabled(), c.variants[i] != -1) << c.saved;
        EXPECT_EQ(log.CountContaining("NurseryPlant - the saved blossom"), c.error ? 1 : 0) << c.saved;
        // The old plant must be gone before the next case builds its own; the extra frame lets the
        // destruction take effect.
        engine::Destroy(plant->gameObject());
        StepFrames(1);
    }
}

TEST_F(NurseryPlantTest, OnlyAdultsWaterAFullPotIsSniffedAboutHalfTheTimeAndInterruptionsEndAtOnce) {
    SavedData::SetString(NurseryPlant::SAVEDATA_KEY, "0;1;2");
    NurseryPlant* plant = Build();
    Kid* kid = Make<Kid>("cat");
    Adult* adult = Make<Adult>("fox", {1.5f, 0, 0});
    Adult* other = Make<Adult>("owl", {1.5f, 0, 0});
    EXPECT_FALSE(plant->CheckAvailability(kid, NurseryPlant::ACTIVATE_WATERING, false));
    EXPECT_TRUE(plant->CheckAvailability(adult, NurseryPlant::ACTIVATE_WATERING, true));
    // Once the adult has declared its intent the slot is reserved, and another adult is refused
    // whatever action name it asks with.
    plant->DeclareIntent(adult, NurseryPlant::ACTIVATE_WATERING);
    EXPECT_FALSE(plant->CheckAvailability(other, "anything", true));
    plant->RemoveIntent(adult);

    int sniffs = 0, waterings = 0;
    // Starting on a full pot picks between a sniff and a watering. Both leave the pot full at the
    // end, since a watering regrows the blossom it removed, so every round begins from the same
    // state.
    for (int i = 0; i < 40; ++i) {
        const std::string before = plant->SavedText();
        auto results = Water(plant, adult);
        // A watering of a full pot removes one blossom first; a sniff leaves them all.
        (plant->AllGrown() ? sniffs : waterings) += 1;
        ASSERT_TRUE(StepUntil([&] { return !results->empty(); }, 600));
        EXPECT_TRUE(plant->AllGrown()) << before;
    }
    // With even odds about 20 of the 40 rounds fall on each side. Asking for more than 8 leaves a
    // wide margin, so chance alone will rarely fail the test.
    EXPECT_GT(sniffs, 8);
    EXPECT_GT(waterings, 8);

    // Interrupted: ends at once and unsuccessfully; the story's watering right after still grows.
    auto interrupted = Water(plant, adult);
    int answered = 0;
    adult->GetInterrupted(false, [&] { ++answered; });
    EXPECT_EQ(*interrupted, std::vector<bool>{false});
    StepFrames(3);
    EXPECT_EQ(answered, 1);
    // Guarantees an empty place for the story's watering. The interrupted action may have been a
    // sniff or may have removed a blossom itself, so the number left is not fixed and is counted
    // below instead of assumed.
    plant->Remove(0);
    auto grown = [&] {
        int n = 0;
        for (int v : Variants(plant)) n += v != -1;
        return n;
    };
    const int before = grown();
    auto story = Water(plant, other, true);
    ASSERT_TRUE(StepUntil([&] { return !story->empty(); }, 600));
    EXPECT_EQ(*story, std::vector<bool>{true});
    EXPECT_EQ(grown(), before + 1);

    // A creature that is not at the pot: an error, and the interrupter still hears back.
    plant->Interrupt(kid, true, [&] { ++answered; });
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(log.Has("NurseryPlant - Interrupt failed: No cat found")) << log.Dump();
    const std::vector<ObjectOfInterest*> actions = plant->gameObject()->GetComponents<ObjectOfInterest>();
    // The pot carries one object of interest that names both the ordinary action and its story
    // counterpart.
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->TargetString(), "ActivateWatering");
    EXPECT_EQ(actions[0]->storytimeAction.TargetString(), "StorytimeActivateWatering");
}

TEST_F(NurseryPlantTest, ATapWobblesThePotUnlessSomeoneWatersIt) {
    NurseryPlant* plant = Build();
    plant->OnClickStart({0, 0, 0});
    plant->OnClickEnd({0, 0, 0});
    EXPECT_TRUE(plant->animator->GetBool("Click"));
    // The trigger is still set from the first tap; without the reset the check after the second
    // tap would see the old value.
    plant->animator->ResetTrigger("Click");
    Adult* adult = Make<Adult>("fox", {1.5f, 0, 0});
    // Occupies the slot directly, without running a watering, because the tap needs nothing more
    // than an active animal to be ignored.
    plant->wateringSlots[0].activeAnimal = adult;
    plant->OnClickStart({0, 0, 0});
    plant->OnClickEnd({0, 0, 0});
    EXPECT_FALSE(plant->animator->GetBool("Click"));
}

}  // namespace
