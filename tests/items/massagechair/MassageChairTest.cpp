/*
 * Checks the massage chair, where one adult sits while another runs the machine, and a massage
 * starts once both seats are filled. Each seat reports its end through its own callback, which the
 * fixture collects in a list so that a missing or repeated answer shows up. The tests follow a
 * massage through its possible ends: nobody comes to run the machine, the time is up, one creature
 * is taken out, or the app is closed midway. The timer, the saved pair of creatures and the bolts
 * on the floor are checked along with the answers.
 */
#include <string>
#include <vector>

#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/timer/TimerManager.h"
#include "items/massagechair/MassageChair.h"
#include "items/massagechair/MassageChairScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;

TEST(MassageChairNumbersTest, ProductTimeBySpeedAndTheCountdownText) {
    struct Case {
        int seconds;
        const char* shown;
    };
    // The hours part appears only from one hour on: 60 s stays at minutes and seconds, while 3725
    // s is 1 h, 2 min and 5 s and gets three parts.
    for (const Case& c : {Case{52, "<mspace=0.6em>00:52"}, Case{60, "<mspace=0.6em>01:00"}, Case{3725, "<mspace=0.6em>01:02:05"},
                          Case{36000, "<mspace=0.6em>10:00:00"}, Case{0, "<mspace=0.6em>00:00"}})
        EXPECT_EQ(MassageChair::CountdownText(c.seconds), c.shown) << c.seconds;
}

// Supplies a creature registry with one kid and two adults, a timer manager and a helper that
// seats a creature. The chair is built separately, so a test can prepare saved state beforehand.
class MassageChairTest : public GrownFixture {
protected:
    MassageChairTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Adult);
        timers = engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
    }
    // The timer manager is a static instance, so it is cleared to keep timers from reaching the
    // next test.
    ~MassageChairTest() override { TimerManager::Instance.reset(); }
    void Build() {
        const SceneLayout layout(nlohmann::json::parse(R"({"massageChair": {"position": [0, 0, 2],
            "chairSlot": {"offset": [0, 0.9, -0.3]}, "machineSlot": {"offset": [2.6, 0.4, -0.2]},
            "chairJumpOutOffset": [0, 0, -1.5], "machineJumpOutOffset": [2.6, 0, -1.5]}})"),
                                 "test layout");
        chair = BuildMassageChair(layout, layout.root()["massageChair"], nullptr);
        // A missing or misread layout field would count as an error, so this stops a test from
        // running on wrong seat positions unnoticed.
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
    }
    // Seats a creature and returns the list of its end results, one entry per callback. The list
    // is shared with the callback, which can run many frames after this function has returned.
    std::shared_ptr<std::vector<bool>> Sit(GrownAnimal* animal, bool machine) {
        auto results = std::make_shared<std::vector<bool>>();
        auto done = [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            // The callback also does what normally follows an action: it frees the creature from
            // the item and tells its AI that the action ended. Without this the creature could not
            // be seated again in a later round.
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        };
        if (machine)
            chair->ActivateFPM(animal, done);
        else
            chair->ActivateChair(animal, done);
        return results;
    }
    int BoltsOnTheFloor() const {
        int bolts = 0;
        // A reward whose object is already gone does not count, even if its record is still in the
        // list.
        for (const auto& thing : house->collectibleRewards) bolts += thing.object && thing.record->key == MassageChair::REWARD_CURRENCY;
        return bolts;
    }
    AnimalManager* manager;
    TimerManager* timers;
    MassageChair* chair = nullptr;
};

TEST_F(MassageChairTest, SeatsTakeOneAdultEachAndNoCreatureTakesBoth) {
    Build();
    Kid* cat = Make<Kid>("cat", {-3, 0, 0});
    Adult* fox = Make<Adult>("fox", {-3, 0, 0});
    Adult* owl = Make<Adult>("owl", {3, 0, 0});
    EXPECT_FALSE(chair->CheckAvailability(cat, MassageChair::ACTIVATE_CHAIR, true));
    EXPECT_FALSE(chair->CheckAvailability(fox, "ActivateSomething", true));
    // Intent reserves a seat without filling it. It keeps others out of that seat and its holder
    // out of the other one, until it is removed.
    chair->DeclareIntent(fox, MassageChair::ACTIVATE_CHAIR);
    EXPECT_FALSE(chair->CheckAvailability(owl, MassageChair::ACTIVATE_CHAIR, true)) << "reserved for the fox";
    EXPECT_TRUE(chair->CheckAvailability(owl, MassageChair::ACTIVATE_FPM, true));
    EXPECT_FALSE(chair->CheckAvailability(fox, MassageChair::ACTIVATE_FPM, true)) << "not its own partner";
    chair->RemoveIntent(fox);
    EXPECT_TRUE(chair->CheckAvailability(owl, MassageChair::ACTIVATE_CHAIR, true));

    auto sat = Sit(fox, false);
    // With false as the last argument a creature really sitting there still blocks the seat, and
    // the sitter still cannot take the machine as well.
    EXPECT_FALSE(chair->CheckAvailability(owl, MassageChair::ACTIVATE_CHAIR, false));
    EXPECT_FALSE(chair->CheckAvailability(fox, MassageChair::ACTIVATE_FPM, false));
    // A second creature sent to a taken seat is turned away and does not unseat the first.
    auto refused = Sit(owl, false);
    EXPECT_EQ(*refused, std::vector<bool>{false});
    EXPECT_EQ(chair->chairSlot.activeAnimal.get(), fox);
    // Nobody comes to run the machine: after 10 s the chair creature leaves.
    int frames = 0;
    // Counts frames of 0.1 s, so 400 frames allow at most 40 s. The checks below accept the
    // waiting time plus up to 3 s for getting in and out.
    ASSERT_TRUE(StepUntil([&] { return ++frames, !sat->empty(); }, 400, 0.1f));
    EXPECT_EQ(*sat, std::vector<bool>{true});
    EXPECT_GE(frames * 0.1f, MassageChair::CHAIR_WAIT_SECONDS);
    EXPECT_LE(frames * 0.1f, MassageChair::CHAIR_WAIT_SECONDS + 3);
    EXPECT_EQ(BoltsOnTheFloor(), 0) << "no massage, no bolt";
}

TEST_F(MassageChairTest, AFullMassageLastsTheRunnersTimeThenBothLeaveAndTheSitterDropsABolt) {
    struct Case {
        int speed, seconds;
    };
    Build();
    Adult* fox = Make<Adult>("fox", {-3, 0, 0});
    Adult* owl = Make<Adult>("owl", {4, 0, 0});
    // The expected times fit 60 × (17 − speed) / 16 with the remainder dropped: speed 3 gives 840
    // / 16 = 52.5, so 52. It is the runner's speed that is changed, not the sitter's.
    for (const Case& c : {Case{3, 52}, Case{1, 60}, Case{5, 45}}) {
        SCOPED_TRACE(c.speed);
        log.Clear();
        for (AnimalParamKVP& param : owl->animalParams.parameters)
            if (param.parameter == ANIMAL_PARAMS::SLOW_FAST) param.value = c.speed;
        auto runner = Sit(owl, true);
        // Longer than the 10 s a lone sitter would wait, which shows that the limit does not apply
        // to the runner.
        StepSeconds(20);
        EXPECT_TRUE(runner->empty()) << "the runner waits without limit";
        EXPECT_FALSE(chair->massaging());
        auto sitter = Sit(fox, false);
        ASSERT_TRUE(StepUntil([&] { return chair->massaging(); }, 200, 0.1f));
        // One very short frame lets the countdown text be written while it still shows the full
        // time.
        StepFrames(1, 0.01f);
        EXPECT_EQ(chair->countdownText, MassageChair::CountdownText(c.seconds));
        EXPECT_TRUE(timers->GetTimer(MassageChair::TIMER_KEY));
        // The sitter is saved first and the runner second.
        EXPECT_EQ(SavedData::GetString(MassageChair::ACTIVE_ANIMAL_SAVEDATA_KEY, ""), "fox;owl");
        int frames = 0;
        ASSERT_TRUE(StepUntil([&] { return ++frames, !sitter->empty() && !runner->empty(); }, 2000, 0.1f));
        EXPECT_NEAR(frames * 0.1f, c.seconds, 4);
        EXPECT_EQ(*sitter, std::vector<bool>{true});
        EXPECT_EQ(*runner, std::vector<bool>{true});
        // At rest the text is the bare zero time, without the prefix that CountdownText puts in
        // front.
        EXPECT_EQ(chair->countdownText, "00:00");
        EXPECT_FALSE(timers->GetTimer(MassageChair::TIMER_KEY));
        EXPECT_EQ(BoltsOnTheFloor(), 1);
        // Two more seconds would reveal a second callback from either seat.
        StepSeconds(2);
        EXPECT_EQ(sitter->size() + runner->size(), 2u);
    }
}

TEST_F(MassageChairTest, TakingEitherCreatureOutEndsTheMassageForBothOnceAndWithoutTheBolt) {
    Build();
    Adult* fox = Make<Adult>("fox", {-3, 0, 0});
    Adult* owl = Make<Adult>("owl", {4, 0, 0});
    // Variants 0 and 2 take out the sitter, 1 and 3 the runner; the first two do it instantly. The
    // same pair sits down again each round, so a seat left occupied would make the next round
    // fail.
    for (int variant = 0; variant < 4; ++variant) {
        const bool takeSitter = variant % 2 == 0, instant = variant < 2;
        SCOPED_TRACE(std::string(takeSitter ? "sitter" : "runner") + (instant ? " instant" : " not instant"));
        log.Clear();
        auto runner = Sit(owl, true);
        auto sitter = Sit(fox, false);
        ASSERT_TRUE(StepUntil([&] { return chair->massaging(); }, 200, 0.1f));
        StepSeconds(3);
        int answered = 0;
        (takeSitter ? static_cast<GrownAnimal*>(fox) : owl)->GetInterrupted(instant, [&] { ++answered; });
        StepSeconds(5);
        EXPECT_EQ(answered, 1);
        // The creature taken out gets false, while its partner ends normally with true. The
        // interrupt itself is answered exactly once.
        EXPECT_EQ(*sitter, std::vector<bool>{takeSitter ? false : true}) << "the one left jumps out";
        EXPECT_EQ(*runner, std::vector<bool>{takeSitter ? true : false});
        EXPECT_FALSE(chair->massaging());
        EXPECT_FALSE(chair->chairSlot.activeAnimal || chair->machineSlot.activeAnimal);
        EXPECT_FALSE(timers->GetTimer(MassageChair::TIMER_KEY));
        EXPECT_EQ(BoltsOnTheFloor(), 0);
        // As long as the longest massage, so an end still pending from the cut one would show up
        // as an extra answer.
        StepSeconds(60);
        EXPECT_EQ(sitter->size() + runner->size(), 2u) << "each seat ended once";
    }
    int answered = 0;
    chair->Interrupt(fox, true, [&] { ++answered; });  // in no seat: logged, still answered
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(log.Has("MassageChair - Interrupt - fox is in neither seat")) << log.Dump();
}

TEST_F(MassageChairTest, AMassageCutByClosingTheAppIsDroppedOnTheNextVisit) {
    bool wasCompleted = false;
    // Recreates what a cut massage leaves behind, a running timer and the saved pair, before the
    // chair exists to read them.
    timers->AddTimer(MassageChair::TIMER_KEY, engine::TimeSpan::FromSeconds(40), TimerAddRule::OverrideTime, wasCompleted)
        ->StartTimer();
    SavedData::SetString(MassageChair::ACTIVE_ANIMAL_SAVEDATA_KEY, "fox;owl");
    Adult* fox = Make<Adult>("fox", {-3, 0, 0});
    Build();
    EXPECT_FALSE(timers->GetTimer(MassageChair::TIMER_KEY));
    // Runs past the 40 s the old timer had, to show that no late end, seating or bolt comes from
    // it.
    StepSeconds(45);
    EXPECT_FALSE(chair->chairSlot.activeAnimal || chair->machineSlot.activeAnimal);
    EXPECT_FALSE(fox->interactingItem);
    EXPECT_EQ(BoltsOnTheFloor(), 0);
}

}  // namespace
