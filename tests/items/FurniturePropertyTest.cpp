/*
 * Runs creatures through long random sequences on the house's furniture and checks what must hold
 * however the events fall: each completion handed out runs exactly once, no piece keeps hold of a
 * creature and no action still owes an end. The furniture is built once, and each seed then brings
 * its own four creatures, 220 random steps and a wind-down before the checks. Since pieces, places
 * and callbacks carry over from seed to seed, a run that fails ends the test.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "creatures/ai/EmptyAction.h"
#include "creatures/animation/JumpingController.h"
#include "creatures/animation/SleepController.h"
#include "engine/camera/Camera.h"
#include "foundation/scene/SceneLayout.h"
#include "items/FurnitureBuilder.h"
#include "items/airplane/ToyAirplane.h"
#include "items/armchair/Armchair.h"
#include "items/babygym/BabyGym.h"
#include "items/ballpit/Ballpit.h"
#include "items/bear/BearToy.h"
#include "items/bench/BenchHall.h"
#include "items/bookshelf/Bookshelf.h"
#include "items/bubbles/BubbleMachine.h"
#include "items/massagechair/MassageChair.h"
#include "items/piano/Piano.h"
#include "items/plant/NurseryPlant.h"
#include "items/stroller/Stroller.h"
#include "items/switches/Lamp.h"
#include "items/whiteboard/Whiteboard.h"
#include "tests/support/AIFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

/// Every completion handed out, and how often it ran.
struct Completions {
    std::vector<int> calls;
    std::vector<std::string> what;
    // Hands out a callback that counts its own runs. It keeps an index, not a reference to the
    // counter, because the vector may move its contents as it grows. It also keeps this object's
    // address, so the object has to stay where it is while callbacks are pending.
    std::function<void()> Track(std::string description) {
        calls.push_back(0);
        what.push_back(std::move(description));
        const std::size_t id = calls.size() - 1;
        return [this, id] { ++calls[id]; };
    }
};

/// The house's furniture in a walkable house with the AI's own creatures, jumping and sleeping as
/// the house's do: random drags, drops onto the furniture, interruptions and story hand-overs.
class FurniturePropertyTest : public AIFixture {
protected:
    // The placeholder is the action that creatures are given when a story claims them; the test
    // needs none of a real story's content.
    FurniturePropertyTest() { placeholder = engine::GameObject::Create("Story")->AddComponent<EmptyAction>(); }

    // Builds a creature of the given stage, Adult or Kid, with what its AI needs to walk, jump and
    // sleep. The animation lists are filled before the controllers' Init, which follows the
    // creature's own.
    template <class Stage>
    Stage* MakeFurnished(const std::string& key, engine::Vec3 at) {
        engine::GameObject* object = MakeSkeletonObject(key + "_GROWN", "animals/" + key);
        object->SetLayer(engine::Layers::NameToLayer("Animal"));
        object->transform()->SetPosition(at);
        auto* jump = object->AddComponent<JumpingController>();
        // Right and left share one list, and each list holds a single clip, so direction and
        // weight make no difference to what is played.
        jump->jumpStartRightRefs = jump->jumpStartLeftRefs = {{"jump/start", 1}};
        jump->jumpFlyRightRefs = jump->jumpFlyLeftRefs = {{"jump/fly", 1}};
        jump->jumpEndStrictRightRefs = jump->jumpEndStrictLeftRefs = {{"jump/endStrict", 1}};
        jump->jumpEndRightRefs = jump->jumpEndLeftRefs = {{"jump/endSlide", 1}};
        jump->bounceRefs = {{"jump/bounce", 1}};
        auto* sleep = object->AddComponent<SleepController>();
        std::vector<WeightedAssetSound> loop{{{"sleep/loop", 1}, {}}}, stop{{{"sleep/stop", 1}, {}}};
        sleep->sleepRightRefs = sleep->sleepLeftRefs = loop;
        sleep->sleepStopRightRefs = sleep->sleepStopLeftRefs = stop;
        sleep->sleepStartRightRefs = sleep->sleepStartLeftRefs = {{{"sleep/start", 1}, {}}};
        sleep->sleepTurnRightRefs = sleep->sleepTurnLeftRefs = sleep->sleepActionRightRefs = sleep->sleepActionLeftRefs =
            {{{"sleep/turn", 1}, {}}};
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        auto* body = object->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity: the creature is placed by the navigation agent and the
        // code, not by forces, so one set down in the air doesn't fall through physics.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        engine::NavMeshAgentDef def;
        def.stoppingDistance = 0.3f;
        object->AddComponent<engine::NavMeshAgent>(def);
        object->AddComponent<AnimalMotor>();
        auto* animal = object->AddComponent<Stage>();
        animal->Init(key);
        jump->Init();
        sleep->Init();
        return animal;
    }

    /// Every item of the furniture that holds a creature in some place.
    static std::vector<std::string> Holders() {
        // Collects a name for each occupied place, so a piece with two creatures appears twice. An
        // empty result means that all the furniture checked here is free.
        std::vector<std::string> held;
        // Generic over the slot type, since the pieces keep different kinds of slots that share
        // only the activeAnimal field.
        auto check = [&](const std::string& name, const auto& slots) {
            for (const auto& slot : slots)
                if (slot.activeAnimal) held.push_back(name);
        };
        for (auto* bear : engine::FindObjectsOfType<BearToy>()) check("bear", bear->sleepSlots), check("bear", bear->pokeSlots);
        for (auto* chair : engine::FindObjectsOfType<Armchair>())
            check("armchair", chair->sleepSlots), check("armchair", chair->swingSlots);
        for (auto* bench : engine::FindObjectsOfType<BenchHall>())
            check("bench", bench->sleepSlots), check("bench", bench->hideInsideSlots), check("bench", bench->hideBehindSlots);
        for (auto* plant : engine::FindObjectsOfType<NurseryPlant>()) check("plant", plant->wateringSlots);
        for (auto* piano : engine::FindObjectsOfType<Piano>())
            if (piano->slot.activeAnimal) held.push_back("piano");
        for (auto* plane : engine::FindObjectsOfType<ToyAirplane>()) check("airplane", plane->rideSlots);
        for (auto* shelf : engine::FindObjectsOfType<Bookshelf>())
            if (shelf->slot.activeAnimal) held.push_back("bookshelf");
        for (auto* pit : engine::FindObjectsOfType<Ballpit>()) check("ballpit", pit->ballpitSlots);
        for (auto* pram : engine::FindObjectsOfType<Stroller>())
            check("stroller", pram->sleepSlots), check("stroller", pram->swingSlots);
        for (auto* gym : engine::FindObjectsOfType<BabyGym>()) check("babygym", gym->kidSlots), check("babygym", gym->adultSlots);
        for (auto* board : engine::FindObjectsOfType<Whiteboard>()) check("whiteboard", board->drawingSlots);
        // The chair and its machine are two places of one object and can be taken separately, so
        // each is reported under its own name.
        for (auto* chair : engine::FindObjectsOfType<MassageChair>()) {
            if (chair->chairSlot.activeAnimal) held.push_back("massage chair");
            if (chair->machineSlot.activeAnimal) held.push_back("massage machine");
        }
        for (auto* machine : engine::FindObjectsOfType<BubbleMachine>())
            if (machine->fpmSlot.activeAnimal) held.push_back("bubble machine");
        // A window has no slot. A completion that is still stored shows that a creature is using
        // it.
        for (auto* window : engine::FindObjectsOfType<HouseWindow>())
            if (window->onCompleteCallback) held.push_back("window");
        return held;
    }

    Completions completions;
    EmptyAction* placeholder = nullptr;
};

TEST_F(FurniturePropertyTest, RandomDragsDropsInterruptionsAndStoriesOnTheFurnitureNeverLoseOrRepeatACompletion) {
    // The furniture of the house's content, side by side on this floor, each with a tag so its
    // actions lie within the reachable area.
    const SceneLayout layout(nlohmann::json::parse(R"({
      "bearToy": {"itemTag": "property_bearToy", "position": [-14, 0.2, 0.6], "sleepSlots": [{"offset": [0, 0.9, -0.3], "adult": false}],
                  "pokeSlots": [{"offset": [2.6, 0, -1], "jumpIn": false, "dropIn": false}]},
      "armchair": {"itemTag": "property_armchair", "position": [-8, 0.2, 0.6], "sleepSlots": [{"offset": [0, 1.2, -0.3]}],
                   "swingSlots": [{"offset": [2.8, 0, -0.8], "jumpIn": false, "dropIn": false}]},
      "benchHall": {"itemTag": "property_benchHall", "position": [-2, 0.2, 0.7], "sleepSlots": [{"offset": [-0.8, 1.45, -0.3]}, {"offset": [0.8, 1.45, -0.3]}],
                    "hideInsideSlots": [{"offset": [-0.8, 0.6, 0.1]}, {"offset": [0.8, 0.6, 0.1]}],
                    "hideBehindSlots": [{"offset": [-0.8, 0.8, 1.2], "dropIn": false}, {"offset": [0.8, 0.8, 1.2], "dropIn": false}]},
      "nurseryPlant": {"itemTag": "property_nurseryPlant", "position": [4, 0.3, 1], "wateringSlots": [{"offset": [1.5, 0, -1], "jumpIn": false}]},
      "piano": {"itemTag": "property_piano", "position": [10, 0.2, 1], "slot": {"offset": [-2.3, 1, -0.4]}},
      "toyAirplane": {"itemTag": "property_toyAirplane", "position": [16, 0.2, 0.6], "rideSlots": [{"offset": [-0.5, 1.55, -0.3]}, {"offset": [0.6, 1.55, -0.3]}]},
      "bookshelf": {"itemTag": "property_bookshelf", "position": [24, 0.36, 1], "slot": {"offset": [0, 2.3, -0.3], "jumpIn": true, "dropIn": true}},
      "ballpit": {"itemTag": "property_ballpit", "position": [30, 0.29, 0.8], "ballCount": 14, "slots": [{"offset": [0, 0.7, 0.2], "jumpIn": true, "dropIn": true}]},
      "stroller": {"itemTag": "property_stroller", "position": [36, 0.25, 0.7], "sleepSlots": [{"offset": [0, 1.35, -0.2], "kid": true, "adult": false, "jumpIn": true, "dropIn": true}],
                   "swingSlots": [{"offset": [2.3, 0, -0.9], "jumpIn": false, "dropIn": false}]},
      "babyGym": {"itemTag": "property_babyGym", "position": [42, 0.22, 0.6], "kidSlots": [{"offset": [0, 0.05, -0.3], "dropIn": true}],
                  "adultSlots": [{"offset": [2.3, 0, -1], "dropIn": true}]},
      "whiteboard": {"itemTag": "property_whiteboard", "position": [-20, 0.44, 1.2], "slots": [{"offset": [-1.7, 0, -1.3], "doodleOffset": [2.2, 0, -1.2]}],
                     "drawings": [[[{"art": "a"}], [{"art": "b"}, {"art": "c"}]]], "doodles": [{"art": "d"}]},
      "massageChair": {"itemTag": "property_massageChair", "position": [48, 0.29, 0.8], "chairSlot": {"offset": [0, 0.95, -0.3]},
                       "machineSlot": {"offset": [2.5, 0.5, -0.2]}},
      "bubbleMachine": {"itemTag": "property_bubbleMachine", "position": [-26, 0.36, 1], "slot": {"offset": [-0.45, 0.55, -0.3]}},
      "windows": [{"position": [20, 2.4, 4.5], "savedataSuffix": "PropertyWindow", "art": "items/furniture/window_closed",
                   "openArt": "items/furniture/window_open", "size": [220, 240],
                   "actions": {"FlipLampSwitch": {"pathingOffset": [1.3, 0, -5.5]}}}]})"),
                             "property layout");
    BuildFurniture(layout, layout.root(), nullptr);
    // The layout counts its errors while the furniture is built, so a mistake in the text above
    // stops the test here and not as a puzzling failure later.
    ASSERT_EQ(layout.errorCount(), 0);
    // The x of the 13 floor pieces in the layout above, plus the massage machine at 48 + 2.5 =
    // 50.5. The window at 20 is left out, as nothing is dropped there. A piece that is moved in
    // the layout has to be moved here too.
    const std::vector<float> targets{-26, -20, -14, -8, -2, 4, 10, 16, 24, 30, 36, 42, 48, 50.5f};
    house->rooms.front()->isActive = true;

    // Declared outside the seed loop: it gathers the names of the pieces visited over all runs for
    // the last check.
    std::set<std::string> used;
    // Fixed seeds make a failure repeatable, and the trace adds the seed to its message.
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        completions = {};
        std::mt19937 rng(seed);
        // Gives 0 to n - 1, so n must be at least 1. The remainder is taken by hand because the
        // standard's distributions may give other sequences on other libraries, while the
        // generator's own numbers are fixed.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // Two adults and two kids, because some places take only one stage, such as the bear's and
        // the stroller's sleeping places, which refuse adults.
        std::vector<engine::Ref<GrownAnimal>> animals{MakeFurnished<Adult>("cat", OnFloor(-10, 0)),
                                                      MakeFurnished<Adult>("dog", OnFloor(2, -1)),
                                                      MakeFurnished<Kid>("fox", OnFloor(-4, -2)),
                                                      MakeFurnished<Kid>("pig", OnFloor(12, 0))};
        // An index that was never set reads as false, so no creature starts out dragged or in a
        // story.
        std::map<std::size_t, bool> dragging, inStory;
        // Each seed favours other pieces, so every one gets chosen in some run.
        for (ObjectOfInterest* action : engine::FindObjectsOfType<ObjectOfInterest>()) action->baseScore = 10 + pick(60);
        auto screenOf = [](GrownAnimal* a) { return engine::Camera::main()->WorldToScreenPoint(a->transform()->position()); };
        // Ends a drag in one of three ways. With drops allowed, two in three land on a random
        // piece, and the rest split evenly between a release on the spot and a cancel, one in six
        // each. Without drops it is half and half.
        auto endDrag = [&](std::size_t i, bool allowDrop) {
            GrownAnimal* a = animals[i].get();
            dragging[i] = false;
            if (allowDrop && pick(3) != 0) {
                const float x = targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))];
                // Released 1.2 above the floor at the piece's x, as if let go over it. The move
                // comes first, since the screen point passed on is taken from the new position.
                a->transform()->SetPosition(OnFloor(x, 0) + engine::Vec3{0, 1.2f, 0});
                a->OnDragEnd(screenOf(a));
            } else if (pick(2) == 0) {
                a->OnDragEnd(screenOf(a));
            } else {
                a->OnDragCanceled(screenOf(a));
            }
        };
        // Each step picks one creature and one of seven events with equal odds. An event that
        // doesn't fit the creature's state is skipped, but the frames after it still run.
        for (int step = 0; step < 220; ++step) {
            const std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(animals.size())));
            GrownAnimal* a = animals[i].get();
            switch (pick(7)) {
                case 5: {
                    // Sent to a piece by the AI's own choice, as a high need would.
                    const auto actions = engine::FindObjectsOfType<ObjectOfInterest>();
                    ObjectOfInterest* action = actions[static_cast<std::size_t>(pick(static_cast<int>(actions.size())))];
                    // The AI may choose only for a creature that no finger or story holds, that is
                    // under AI control and can be interrupted, and only a piece that is available
                    // to it.
                    if (!dragging[i] && !inStory[i] && a->behaviourState() == Drive::AI && a->IsInterruptible(false) &&
                        action->CheckAvailability(a, false)) {
                        // What the creature was doing has to end before the new choice begins.
                        // Nobody waits for this interruption, so no completion is tracked.
                        a->GetInterrupted(true, nullptr);
                        AI(a)->SelectAction(action);
                    }
                    break;
                }
                case 0:
                    // The argument tells that a finger is asking. It is true only here, as some
                    // stays yield to a finger and to nothing else.
                    if (!dragging[i] && !inStory[i] && a->IsInterruptible(true)) {
                        a->OnDragStart(screenOf(a));
                        dragging[i] = true;
                    }
                    break;
                case 1:
                    if (dragging[i]) endDrag(i, true);
                    break;
                case 2:
                    // Neither dragging nor a story is ruled out here, so interruptions may also
                    // fall into those whenever the creature allows it. The body state goes into
                    // the description to show, on a failure, what was cut short.
                    if (a->IsInterruptible(false))
                        a->GetInterrupted(pick(2) == 0, completions.Track("interrupt " + a->GetAnimalKey() + " from body " +
                                                                          std::to_string(static_cast<int>(a->bodyState()))));
                    break;
                case 3:
                    if (!dragging[i] && !inStory[i] && a->IsInterruptible(false)) {
                        a->GetReadyForStoryTime(placeholder, completions.Track("story " + a->GetAnimalKey()));
                        // Set at once, without waiting for the creature to report ready. A later
                        // step may therefore end the story while that completion is still due, and
                        // it must still run once.
                        inStory[i] = true;
                    }
                    break;
                case 4:
                    if (inStory[i]) {
                        a->EndStoryTime();
                        inStory[i] = false;
                    }
                    break;
                default:
                    // Each need becomes 0, 45 or 90, which shifts what the AI goes for next.
                    SetNeeds(a, pick(3) * 45, pick(3) * 45, pick(3) * 45, pick(3) * 45);
                    break;
            }
            // Between 1 and 30 frames pass, so the next event can hit a jump, a walk or a stay at
            // any stage. They are stepped singly so that even a short visit to a piece is
            // recorded.
            for (int frames = 1 + pick(30); frames > 0; --frames) {
                StepFrames(1);
                for (auto& ref : animals)
                    if (CreatureItem* item = ref->interactingItem.get()) used.insert(item->gameObject()->name());
            }
        }
        for (std::size_t i = 0; i < animals.size(); ++i) {
            // Drops are not allowed any more, so letting go doesn't start a new stay at a piece.
            // Dragging and story never hold together, as each is begun only without the other.
            if (dragging[i]) endDrag(i, false);
            if (inStory[i]) animals[i]->EndStoryTime();
        }
        StepSeconds(4);
        for (auto& ref : animals) {
            // Under manual control the AI no longer sends the creature to another piece while the
            // last stays run out.
            ref->ChangeBehaviourState(Drive::Manual);
            // A stay only a finger ends (the bench) waits for the finger.
            ref->OnDragStart(screenOf(ref.get()));
            // The drag lasts two frames before it is cancelled, and the four seconds below let the
            // creature finish what the cancel began.
            StepFrames(2);
            ref->OnDragCanceled(screenOf(ref.get()));
        }
        StepSeconds(4);
        // A count of 0 is a lost completion and 2 or more a repeated one; both are failures.
        for (std::size_t id = 0; id < completions.calls.size(); ++id)
            EXPECT_EQ(completions.calls[id], 1) << completions.what[id];
        // The text after the check is evaluated only when it fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(Holders().empty()) << Holders().front() << " still holds a creature";
        // No item action still waits for an end it was owed, and no creature is left at an item.
        for (auto& ref : animals) {
            EXPECT_FALSE(ref->interactingItem) << ref->GetAnimalKey() << " left at " << ref->interactingItem->gameObject()->name();
            for (ObjectOfInterest* action : engine::FindObjectsOfType<ObjectOfInterest>())
                EXPECT_FALSE(action->HasEndCallback(ref.get())) << action->gameObject()->name() << " owes " << ref->GetAnimalKey();
        }
        // Going on would blame the next seed for this one's leftovers, and an unspent callback
        // would count into the fresh list.
        if (HasFailure()) return;
        // The next seed makes creatures with the same keys, so the old ones go first, with a frame
        // in between. The furniture stays.
        for (auto& ref : animals) engine->Destroy(ref->gameObject());
        StepFrames(1);
    }
    // The creatures did get to most of the furniture: tagged pieces widen the reachable area, so
    // every one is within reach (an untagged one never would be).
    EXPECT_GE(used.size(), 8u) << ::testing::PrintToString(used);
}

}  // namespace
