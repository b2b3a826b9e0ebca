/*
 * Drives four creatures and four items through 300 random steps for each of eight seeds, then
 * checks that every tracked completion ran exactly once. Counting subclasses of the item and
 * social actions register an entry in a shared Completions before they pass the call on, and the
 * test registers its own interrupts and story requests there too. Once the steps are over, drags
 * and stories are ended, the creatures are switched to manual and interrupted, and only then are
 * the counts, positions and item slots checked. The order matters, because a creature still
 * deciding for itself could open a new completion after the final interrupt.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "creatures/ai/AnimalInteraction.h"
#include "creatures/ai/EmptyAction.h"
#include "creatures/ai/InteractionController.h"
#include "engine/camera/Camera.h"
#include "tests/support/AIFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

/// Every completion handed out, and how often it ran.
struct Completions {
    // Runs parallel to what: the id that Add returns indexes both. Callbacks keep the id and not a
    // pointer to the counter, because push_back may move the elements.
    std::vector<int> calls;
    std::vector<std::string> what;
    int Add(std::string description) {
        calls.push_back(0);
        what.push_back(std::move(description));
        return static_cast<int>(calls.size()) - 1;
    }
    // The returned callback captures this, so the Completions object must stay at its address for
    // as long as a callback may run. It counts the call whether it reports success or failure.
    std::function<void(bool)> Track(std::string description) {
        const int id = Add(std::move(description));
        return [this, id](bool) { ++calls[static_cast<std::size_t>(id)]; };
    }
    std::function<void()> TrackPlain(std::string description) {
        const int id = Add(std::move(description));
        return [this, id] { ++calls[static_cast<std::size_t>(id)]; };
    }
};

/// Item actions and social actions that count every end they owe their caller, however started
/// (the AI's decisions, drops, direct calls).
class CountingAction : public ObjectOfInterest {
public:
    Completions* completions = nullptr;
    // The completion is registered before the base call, so an end reported from inside that call
    // is counted too. The body state in the label is the one the creature had before the action
    // began.
    void InvokeAction(GrownAnimal* animal, Callback callback) override {
        auto counted = completions->Track("action " + gameObject()->name() + " for " + animal->GetAnimalKey() + " from body " +
                                          std::to_string(static_cast<int>(animal->bodyState())));
        ObjectOfInterest::InvokeAction(animal, [counted, callback](bool success) {
            counted(success);
            // A caller may pass an empty callback, and calling an empty std::function throws; the
            // count is taken either way.
            if (callback) callback(success);
        });
    }
};
class CountingInteraction : public AnimalInteraction {
public:
    Completions* completions = nullptr;
    void InvokeAction(GrownAnimal* animal, Callback callback) override {
        auto counted = completions->Track("social of " + animal->GetAnimalKey());
        AnimalInteraction::InvokeAction(animal, [counted, callback](bool success) {
            counted(success);
            if (callback) callback(success);
        });
    }
};

class AIPropertyTest : public AIFixture {
protected:
    AIPropertyTest() {
        engine::GameObject::Create("Interactions")->AddComponent<InteractionController>();
        placeholder = engine::GameObject::Create("Story")->AddComponent<EmptyAction>();
    }

    // Builds an item with one action that raises a single need by 60. The use time grows with the
    // places: 0.5 + 1 × 0.4 = 0.9 s for one place, 1.3 s for two, so items let go at different
    // moments.
    UseItem* MakeCountingItem(const std::string& name, float x, float z, OOI_TYPE type, bool walk, int places) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(OnFloor(x, z));
        object->AddComponent<engine::BoxCollider2D>()->SetSize({3, 3});
        auto* item = object->AddComponent<UseItem>();
        item->itemTag = name;
        item->places = places;
        item->useTime = 0.5f + static_cast<float>(places) * 0.4f;
        auto* action = object->AddComponent<CountingAction>();
        action->completions = &completions;
        action->objectType = type;
        action->baseScore = 60;
        action->moveToObjectOnStart = walk;
        // Bound by name, which relies on UseItem::Enter having been registered under the same
        // string.
        action->action.AddListener(item, "Enter");
        action->parameterChanges = {{type == OOI_TYPE::SLEEP  ? ANIMAL_NEEDS::ENERGY
                                     : type == OOI_TYPE::FOOD ? ANIMAL_NEEDS::HUNGER
                                                              : ANIMAL_NEEDS::FUN,
                                     60}};
        return item;
    }

    Completions completions;
    EmptyAction* placeholder = nullptr;
};

TEST_F(AIPropertyTest, RandomDragsDropsInterruptionsAndStoriesNeverLoseOrRepeatACompletion) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Ids start again from 0 for each seed. Assigning to the member keeps its address, which
        // the tracking callbacks hold; the creatures and items of the previous seed have been
        // destroyed by now.
        completions = {};
        std::mt19937 rng(seed);
        // Gives 0 to n − 1. Every choice below comes from this one generator, so the seed in the
        // trace identifies the failing run.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

        std::vector<UseItem*> items{
            MakeCountingItem("bed", -8, -1, OOI_TYPE::SLEEP, false, 2), MakeCountingItem("bowl", 8, -2, OOI_TYPE::FOOD, true, 1),
            MakeCountingItem("toy", -3, -3, OOI_TYPE::GENERIC, true, 1), MakeCountingItem("sofa", 3, 1, OOI_TYPE::GENERIC, false, 2)};
        items[0]->releaseAtOnce = items[2]->releaseAtOnce = true;
        // Food is chosen for a hungry creature only while the room is active, so without this the
        // bowl would take little part.
        house->rooms.front()->isActive = true;
        std::vector<engine::Ref<GrownAnimal>> animals{MakeGrown("cat", OnFloor(-6, 0)), MakeGrown("dog", OnFloor(-2, -1)),
                                                      MakeGrown("fox", OnFloor(4, -2)), MakeGrown<Kid>("pig", OnFloor(7, 0))};
        std::vector<CountingInteraction*> socials;
        for (std::size_t i = 0; i < 3; ++i) {
            auto* social = animals[i]->gameObject()->AddComponent<CountingInteraction>();
            social->completions = &completions;
            // The targets form a ring: cat to dog, dog to fox, fox to cat. The cast holds because
            // the first three are adults; the pig is a Kid and gets no social action.
            social->target = static_cast<Adult*>(animals[(i + 1) % 3].get());
            socials.push_back(social);
        }
        // Indexed by creature; a missing key reads as false, so nothing needs to be filled in
        // first.
        std::map<std::size_t, bool> dragging, inStory;

        auto screenOf = [](GrownAnimal* a) { return engine::Camera::main()->WorldToScreenPoint(a->transform()->position()); };
        // Ends a drag in one of three ways: dropped just above a random item, released where the
        // creature is, or cancelled. With allowDrop false the first draw is skipped and only the
        // last two remain.
        auto endDrag = [&](std::size_t i, bool allowDrop) {
            GrownAnimal* a = animals[i].get();
            dragging[i] = false;
            if (allowDrop && pick(2) == 0) {
                UseItem* target = items[static_cast<std::size_t>(pick(4))];
                a->transform()->SetPosition(target->transform()->position() + engine::Vec3{0, 0.5f, 0});
                a->OnDragEnd(screenOf(a));
            } else if (pick(2) == 0) {
                a->OnDragEnd(screenOf(a));
            } else {
                a->OnDragCanceled(screenOf(a));
            }
        };

        for (int step = 0; step < 300; ++step) {
            const std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(animals.size())));
            GrownAnimal* a = animals[i].get();
            ASSERT_NE(a, nullptr);
            switch (pick(7)) {
                case 0:
                    // A drag starts only on a creature that is neither held nor in a story and
                    // that accepts the interruption, so the flag matches a drag that was really
                    // requested.
                    if (!dragging[i] && !inStory[i] && a->IsInterruptible(true)) {
                        a->OnDragStart(screenOf(a));
                        dragging[i] = true;
                    }
                    break;
                case 1:
                    if (dragging[i]) endDrag(i, true);
                    break;
                case 2:
                    // Any body, falling, held by the finger or flying into a slot included.
                    a->GetInterrupted(pick(2) == 0, completions.TrackPlain(
                        "interrupt " + a->GetAnimalKey() + " from body " + std::to_string(static_cast<int>(a->bodyState()))));
                    break;
                case 3:
                    if (!dragging[i] && !inStory[i]) {
                        a->GetReadyForStoryTime(placeholder, completions.TrackPlain("story " + a->GetAnimalKey()));
                        // Set without waiting for the story completion, so EndStoryTime can arrive
                        // while the creature is still getting ready; that completion must run once
                        // all the same.
                        inStory[i] = true;
                    }
                    break;
                case 4:
                    if (inStory[i]) {
                        a->EndStoryTime();
                        inStory[i] = false;
                    }
                    break;
                case 5:
                    // Indexes below 3 are the adults that own a social action.
                    if (i < 3 && !dragging[i] && !inStory[i] && a->behaviourState() == Drive::AI && a->IsInterruptible(false)) {
                        // Clears what the creature was doing before the social action is selected,
                        // so the two do not overlap.
                        a->GetInterrupted(true, nullptr);
                        AI(a)->SelectAction(socials[i]);
                    }
                    break;
                default:
                    // Each need becomes 0, 45 or 90, which moves later decisions between sleep,
                    // food and play.
                    SetNeeds(a, pick(3) * 45, pick(3) * 45, pick(3) * 45, pick(3) * 45);
                    break;
            }
            // Between 1 and 20 frames pass, so the next event lands at varying points of walks,
            // falls and item uses.
            StepFrames(1 + pick(20));
        }

        // Let go of everything, then stop every creature: nothing that was started may be left over.
        for (std::size_t i = 0; i < animals.size(); ++i) {
            // No drop is allowed here, as landing on an item could start a fresh use during the
            // wind-down.
            if (dragging[i]) endDrag(i, false);
            if (inStory[i]) animals[i]->EndStoryTime();
        }
        // Longer than the longest item use, 1.3 s, so uses already under way can end by
        // themselves.
        StepSeconds(4);
        // A body left falling or dragged with nothing moving it would never be chosen for again.
        for (auto& ref : animals) {
            const Body body = ref->bodyState();
            EXPECT_FALSE((body == Body::Falling || body == Body::Dragging) &&
                         ref->animalMotor->state == AnimalMotor::MOTOR_STATE::Idle)
                << ref->GetAnimalKey() << " stuck in body " << static_cast<int>(body);
        }
        for (auto& ref : animals) {
            // Manual comes first: a creature still under AI control could pick a new action as
            // soon as the interrupt has freed it.
            ref->ChangeBehaviourState(Drive::Manual);
            ref->GetInterrupted(true, completions.TrackPlain("final interrupt " + ref->GetAnimalKey()));
        }
        StepSeconds(4);

        for (std::size_t id = 0; id < completions.calls.size(); ++id)
            EXPECT_EQ(completions.calls[id], 1) << completions.what[id];
        for (auto& ref : animals) {
            const engine::Vec3 p = ref->transform()->position();
            EXPECT_GE(p.z, HouseController::LIMIT_BOUNDS_FRONT_Z) << ref->GetAnimalKey();
            EXPECT_LE(p.z, HouseController::LIMIT_BOUNDS_BACK_Z) << ref->GetAnimalKey();
            // The floor height depends on z, so it is looked up at the creature's own depth, with
            // a thousandth of a unit allowed for rounding.
            EXPECT_GE(p.y, house->GetFloorYFromZ(p.z) - 1e-3f) << ref->GetAnimalKey();
        }
        for (UseItem* item : items) EXPECT_TRUE(item->uses.empty()) << item->itemTag << " still holds a creature";
        // Stops at the first failing seed, so later seeds do not bury its messages.
        if (HasFailure()) return;

        // The next seed builds creatures and items with the same names, so this set is removed and
        // a frame is run before it starts.
        for (auto& ref : animals) engine->Destroy(ref->gameObject());
        for (UseItem* item : items) engine->Destroy(item->gameObject());
        StepFrames(1);
    }
}

}  // namespace
