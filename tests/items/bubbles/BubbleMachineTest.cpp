/*
 * Runs a bubble machine that an adult can enter, from the start of a run to the coin left on the
 * floor. Run puts an animal in and returns the list of its completions. The time left is kept by a
 * timer under the machine's key and the runner by the FPMManager's record; both outlive the
 * machine, which is how a run can be resumed or paid after the app was closed. Tests count bubbles
 * through the pool, floor coins through the house and paid coins through the wallet.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/timer/TimerManager.h"
#include "items/bubbles/Bubble.h"
#include "items/bubbles/BubbleMachine.h"
#include "items/bubbles/BubbleMachineScene.h"
#include "items/machines/FPMManager.h"
#include "tests/support/GrownFixture.h"

namespace {

using Stage = AnimalManager::AnimalStage;
using By = BubbleMachine::RewardSpawnedBy;

// Overwrites the animal's SLOW_FAST value, on which the length of its run depends. An animal
// without that parameter is left as it is.
void SetSpeed(GrownAnimal* animal, int speed) {
    for (AnimalParamKVP& param : animal->animalParams.parameters)
        if (param.parameter == ANIMAL_PARAMS::SLOW_FAST) param.value = speed;
}

class BubbleMachineTest : public GrownFixture {
protected:
    // Sets up what the machine works with: stages, timers, the record of runners and the wallet.
    // The machine itself is left to Build, because one test needs it twice.
    BubbleMachineTest() {
        manager = MakeManager();
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("owl", Stage::Adult);
        timers = engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
        machines = engine::GameObject::Create("FPMManager")->AddComponent<FPMManager>();
        currencies = CurrencyManagerData::Create({{"bolt", {}}, {"star", {}}});
        wallet = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    }
    // Clears the two shared instances, so the next test cannot reach managers that belonged to
    // this one.
    ~BubbleMachineTest() override {
        FPMManager::Instance.reset();
        TimerManager::Instance.reset();
    }
    // Makes a machine and stores it in the fixture, replacing the previous pointer. The tests
    // count on these numbers: 1.5 s between a runner's bubbles, 6 s of bubble life, and a burst of
    // 5 bubbles 0.15 s apart.
    void Build() {
        const SceneLayout layout(nlohmann::json::parse(R"({"bubbleMachine": {"position": [0, 0, 2],
            "slot": {"offset": [-0.5, 0.6, -0.3]}, "spawnDelay": 1.5, "bubbleLifetime": 6, "clickBubbles": 5,
            "clickInterval": 0.15, "givenCurrency": "bolt", "bubbleReward": "bolt"}})"),
                                 "test layout");
        machine = BuildBubbleMachine(layout, layout.root()["bubbleMachine"], nullptr);
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
    }
    // Starts a run and returns its completions. The callback also releases the animal, so the same
    // one can run again.
    std::shared_ptr<std::vector<bool>> Run(GrownAnimal* animal) {
        auto results = std::make_shared<std::vector<bool>>();
        machine->ActivateFPM(animal, [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        });
        return results;
    }
    // Counts bubbles that are active and not yet popping. The pool also keeps used and empty
    // entries, so its size would be too high.
    int Live(bool withCoin) const {
        int live = 0;
        for (const auto& bubble : machine->bubblePool)
            live += bubble && bubble->gameObject()->activeSelf() && !bubble->popping() && (!withCoin || bubble->hasReward);
        return live;
    }
    int Bolts() const { return wallet->GetCurrencyAmount("bolt"); }
    // Counts the bolts still lying in the house, not those in the wallet. The object is tested
    // first, so the record is read only for a thing that still exists.
    int BoltsOnTheFloor() const {
        int bolts = 0;
        for (const auto& thing : house->collectibleRewards) bolts += thing.object && thing.record->key == "bolt";
        return bolts;
    }

    AnimalManager* manager;
    TimerManager* timers;
    FPMManager* machines;
    std::shared_ptr<CurrencyManagerData> currencies;
    CurrencyManager* wallet;
    BubbleMachine* machine = nullptr;
};

TEST_F(BubbleMachineTest, ARunLastsTheRunnersTimeBlowsBubblesAndEndsWithOneCoinOnTheFloor) {
    Build();
    Adult* fox = Make<Adult>("fox", {-3, 0, 0});
    Kid* cat = Make<Kid>("cat", {-3, 0, 0});
    Adult* owl = Make<Adult>("owl", {3, 0, 0});
    EXPECT_FALSE(machine->CheckAvailability(cat, BubbleMachine::ACTIVATE_FPM, true));
    struct Case {
        int speed, seconds;
    };
    // A higher speed means a shorter run: 1 gives 60 s, 3 gives 52 s and 5 gives 45 s.
    for (const Case& c : {Case{3, 52}, Case{1, 60}, Case{5, 45}}) {
        SCOPED_TRACE(c.speed);
        SetSpeed(fox, c.speed);
        // The floor is compared with its state before this run, so each case looks only for its
        // own coin.
        const int floorBefore = BoltsOnTheFloor();
        auto results = Run(fox);
        // Checked right after the start, before the machine runs: the fox already holds the place
        // on its way in.
        EXPECT_FALSE(machine->CheckAvailability(owl, BubbleMachine::ACTIVATE_FPM, false));
        ASSERT_TRUE(StepUntil([&] { return machine->running(); }, 200, 0.1f));
        // Builds the expected display: 60 s gives "01:" and "00", with a zero added because the
        // remainder is below 10, while 52 s gives "00:52".
        EXPECT_EQ(machine->timerTextMin + ":" + machine->timerTextSec,
                  (c.seconds >= 60 ? "01:" : "00:") + std::string(c.seconds % 60 < 10 ? "0" : "") + std::to_string(c.seconds % 60));
        EXPECT_TRUE(timers->GetTimer(BubbleMachine::_TIMER_KEY));
        int frames = 0, most = 0;
        // The condition is evaluated once per frame, so it also counts frames and tracks the
        // highest number of bubbles. 520 frames of 0.1 s make 52 s.
        ASSERT_TRUE(StepUntil([&] {
            most = std::max(most, Live(false));
            return ++frames, !results->empty();
        }, 2000, 0.1f));
        // Three seconds of tolerance leave room for the steps around the timed part.
        EXPECT_NEAR(frames * 0.1f, c.seconds, 3);
        EXPECT_EQ(*results, std::vector<bool>{true});
        EXPECT_GE(most, 3) << "bubbles kept coming while it ran";
        EXPECT_EQ(BoltsOnTheFloor(), floorBefore + 1);
        EXPECT_FALSE(timers->GetTimer(BubbleMachine::_TIMER_KEY));
        EXPECT_TRUE(machines->recordedInteractions.empty());
        StepSeconds(16);  // the expiring coin pays itself
    }
}

TEST_F(BubbleMachineTest, CreatureCoinsComeAfterFiveSecondsThenFourteenToTwentySixApartAndOnlyATapPaysThem) {
    Build();
    StepSeconds(30);
    EXPECT_EQ(Live(false), 0) << "no creature, no creature bubbles";
    // The coin clock must not advance without a runner, or the first creature would get a coin too
    // early.
    EXPECT_EQ(machine->timeAfterLastPetCoinSpawn, 0);
    Adult* fox = Make<Adult>("fox", {-3, 0, 0});
    // The longest run leaves room for two coins: the first comes before 7 s and the second at most
    // 27.7 s later.
    SetSpeed(fox, 1);  // 60 s
    auto results = Run(fox);
    ASSERT_TRUE(StepUntil([&] { return machine->running(); }, 200, 0.1f));
    std::vector<float> coins;
    float t = 0;
    std::size_t seenPool = 0;
    std::vector<const Bubble*> withCoin;
    ASSERT_TRUE(StepUntil([&] {
        t += 0.1f;
        // Looks for coin bubbles not seen before and notes the time. Remembering the bubbles keeps
        // one that lives for many frames from being counted again.
        for (const auto& bubble : machine->bubblePool)
            if (bubble && bubble->hasReward && std::find(withCoin.begin(), withCoin.end(), bubble.get()) == withCoin.end()) {
                coins.push_back(t);
                withCoin.push_back(bubble.get());
            }
        seenPool = machine->bubblePool.size();
        return !results->empty();
    }, 2000, 0.1f));
    ASSERT_GE(coins.size(), 2u) << seenPool;
    EXPECT_GT(coins[0], 5);
    // The coin falls due after 5 s but needs a bubble to carry it, which can take another 1.5 s;
    // 0.5 s is slack.
    EXPECT_LT(coins[0], 5 + 1.5f + 0.5f) << "with the first bubble after 5 s";
    for (std::size_t i = 1; i < coins.size(); ++i) {
        // The gap is measured in frames of 0.1 s, hence the 0.2 s of slack. The upper limit adds
        // 1.5 s because a coin that is due waits for the next bubble.
        EXPECT_GT(coins[i] - coins[i - 1], 14 - 0.2f);
        EXPECT_LT(coins[i] - coins[i - 1], 26 + 1.5f + 0.2f);
    }
    // Left alone a coin bubble pops with its coin; a tapped one pays.
    StepSeconds(10);
    EXPECT_EQ(Bolts(), 0);
    machine->SpawnBubble(By::Pet, false);
    // Well above the longest gap of 26 s, so the next bubble must carry a coin while the one
    // before it had none.
    machine->timeAfterLastPetCoinSpawn = 100;
    machine->SpawnBubble(By::Pet, false);
    ASSERT_EQ(Live(true), 1);
    for (const auto& bubble : machine->bubblePool)
        if (bubble && bubble->hasReward) bubble->OnClickStart({0, 0, 0});
    StepFrames(2);
    EXPECT_EQ(Bolts(), 1);
    EXPECT_EQ(Live(true), 0);
}

TEST_F(BubbleMachineTest, ATapMakesAnEmptyMachineBlowABurstAndIsRefusedWhileACreatureRuns) {
    Build();
    machine->OnClickStart({0, 0, 0});
    machine->OnClickEnd({0, 0, 0});
    // The burst takes at most 0.75 s and a bubble lives for 6 s, so all five are out and none has
    // expired.
    StepSeconds(1.5f);
    EXPECT_EQ(Live(false), 5);
    std::size_t pushed = 0;
    for (const auto& bubble : machine->bubblePool) pushed += bubble->useImpulseSpeed;
    EXPECT_EQ(pushed, 5u) << "a burst's new bubbles get a push";
    // A drag is no tap.
    StepSeconds(10);
    machine->OnClickStart({0, 0, 0});
    machine->OnClickContinue({80, 0, 0});
    machine->OnClickEnd({80, 0, 0});
    StepSeconds(1.5f);
    EXPECT_EQ(Live(false), 0);

    Adult* fox = Make<Adult>("fox", {-3, 0, 0});
    Run(fox);
    ASSERT_TRUE(StepUntil([&] { return machine->running(); }, 200, 0.1f));
    const std::size_t pool = machine->bubblePool.size();
    machine->OnClickStart({0, 0, 0});
    machine->OnClickEnd({0, 0, 0});
    // Long enough for a whole burst, but shorter than the 1.5 s between the runner's own bubbles,
    // so the pool may grow by one at most.
    StepSeconds(0.9f);
    EXPECT_LE(machine->bubblePool.size(), pool + 1) << "no burst while it runs";
}

TEST_F(BubbleMachineTest, AnInterruptionReleasesTheRunnerOnceAndARestartResumesTheTimeLeft) {
    Build();
    Adult* fox = Make<Adult>("fox", {-3, 0, 0});
    for (bool instant : {true, false}) {
        SCOPED_TRACE(instant);
        auto results = Run(fox);
        ASSERT_TRUE(StepUntil([&] { return machine->running(); }, 200, 0.1f));
        StepSeconds(3);
        int answered = 0;
        fox->GetInterrupted(instant, [&] { ++answered; });
        StepSeconds(5);
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(*results, std::vector<bool>{false});
        EXPECT_FALSE(machine->fpmSlot.activeAnimal);
        // Outlasts what remained of the run; a timer left going would end in this time and add a
        // second completion or a coin.
        StepSeconds(60);
        EXPECT_EQ(results->size(), 1u);
        EXPECT_EQ(BoltsOnTheFloor(), 0) << "no end coin for a run cut short";
    }

    // The app closes 20 s into a run; on the next visit the registry puts the runner back in.
    auto results = Run(fox);
    ASSERT_TRUE(StepUntil([&] { return machine->running(); }, 200, 0.1f));
    StepSeconds(20);
    // The frames and the clock are both moved by 20 s, yet the time counts once: 52 - 20 leaves
    // 32, not 12.
    clock->Advance(20);
    const std::int64_t left = timers->GetTimer(BubbleMachine::_TIMER_KEY)->GetTimeLeft();
    EXPECT_NEAR(static_cast<double>(left), 32, 2);
    EXPECT_EQ(machines->recordedInteractions.at("fox"), machine->MachineKey());
    // Empties the slot and its callback before the machine is destroyed, so the old run reports
    // nothing. The timer and the runner's record stay with their managers, as the state found on
    // the next visit.
    machine->fpmSlot.activeAnimal = nullptr;  // the scene is gone with the app
    machine->fpmSlot.onComplete = nullptr;
    fox->interactingItem = nullptr;
    fox->ChangeBodyState(GrownAnimal::ANIMAL_BODY_STATE::None);
    engine->DestroyImmediate(machine->gameObject());
    Build();
    // Takes the runner by its key, as the record holds it, and continues with the timer that is
    // still there.
    machine->SetAnimalIntoMachine("fox");
    int frames = 0;
    // The slot is empty until the runner is put in, so an empty slot counts as the end only after
    // the first five frames.
    ASSERT_TRUE(StepUntil([&] { return ++frames, !machine->fpmSlot.activeAnimal && frames > 5; }, 2000, 0.1f));
    // About 32 s, clearly less than the 52 s of a fresh run.
    EXPECT_NEAR(frames * 0.1f, left, 4) << "the time that was left, not a new run";
    // The interrupted runs left no coin, so this one belongs to the resumed run.
    EXPECT_EQ(BoltsOnTheFloor(), 1);
}

TEST_F(BubbleMachineTest, ARunThatEndedWhileTheAppWasAwayPaysOneCoinAndNoMore) {
    Build();
    Adult* fox = Make<Adult>("fox", {-3, 0, 0});
    // Record and timer are made by hand to give the state an unfinished run leaves behind, without
    // placing the fox in the machine.
    machines->RecordEntry(machine, fox);
    bool wasCompleted = false;
    timers->AddTimer(BubbleMachine::_TIMER_KEY, engine::TimeSpan::FromSeconds(52), TimerAddRule::OverrideTime, wasCompleted)
        ->StartTimer();
    // Moves only the clock, with no frames in between, as when the app is closed.
    clock->Advance(600);  // far longer than a run
    machine->GiveOfflineCompletedReward("fox");
    StepFrames(2);
    EXPECT_EQ(BoltsOnTheFloor(), 1);
    // Timer and record must both be gone, or the same run could be paid again on a later visit.
    EXPECT_FALSE(timers->GetTimer(BubbleMachine::_TIMER_KEY));
    EXPECT_TRUE(machines->recordedInteractions.empty());
    EXPECT_EQ(Live(false), 0) << "no bubbles for the time away";
    EXPECT_FALSE(machine->fpmSlot.activeAnimal);
}

}  // namespace
