/*
 * Plays a short two-creature scene as a routine and settles it at most once. PlayRandomInteraction
 * lists a shared record and starts InteractionSequence, which animates the pair, waits, drops
 * whoever has left and finishes through End. Interrupt reaches the same End from outside, and the
 * record's `ended` flag makes the first call the one that counts. The first creature's action at
 * the start marks membership: a creature with another current action has left.
 */
#include "creatures/ai/InteractionController.h"

#include <algorithm>

#include "creatures/GrownAnimal.h"
#include "creatures/ai/AIAction.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonAnimation.h"

static const bool registered = engine::ComponentTypes::Register<InteractionController>("InteractionController");

namespace {

IAnimalAI* AIOf(GrownAnimal* animal) { return animal ? animal->animalAI.get() : nullptr; }

}  // namespace

void InteractionController::Awake() { Instance = this; }

void InteractionController::OnDestroy() {
    // Another controller may have taken over `Instance` by now; that one must stay registered.
    if (Instance.get() == this) Instance.reset();
}

void InteractionController::PlayRandomInteraction(GrownAnimal* animal1, GrownAnimal* animal2,
                                                  std::function<void(bool)> callback) {
    auto interaction = std::make_shared<Interaction>();
    interaction->animals = {animal1, animal2};
    interaction->callback = std::move(callback);
    if (IAnimalAI* ai = AIOf(animal1)) interaction->action = ai->currentAction();
    interactions.push_back(interaction);
    // The routine runs up to its first wait at once; it may already have ended the interaction.
    const engine::RoutineHandle handle = StartRoutine(InteractionSequence(interaction));
    if (!interaction->ended) interaction->routine = handle;
}

bool InteractionController::Left(const Interaction& interaction, std::size_t slot) {
    GrownAnimal* animal = interaction.animals[slot].get();
    if (!animal) return true;
    // With no action recorded at the start there is nothing to compare, so only a vanished
    // creature counts as having left.
    if (!interaction.action) return false;
    IAnimalAI* ai = AIOf(animal);
    return !ai || ai->currentAction() != interaction.action.get();
}

engine::Routine InteractionController::InteractionSequence(std::shared_ptr<Interaction> interaction) {
    bool success = true;
    if (GrownAnimal* first = interaction->animals[0].get())
        first->PlayAnimation(FIRST_ANIMATION, false, AnimationTrack::TrackBody, nullptr);

    GrownAnimal* second = interaction->animals[1].get();
    // Someone who leaves midway (dragged off, taken by a story) leaves the record: the rest
    // finishes without them and the interaction reports failure.
    auto dropLeavers = [&] {
        for (std::size_t slot = 0; slot < interaction->animals.size(); ++slot)
            if (interaction->animals[slot] && Left(*interaction, slot)) {
                interaction->animals[slot] = nullptr;
                success = false;
            }
    };
    auto anyLeft = [interaction] {
        for (std::size_t slot = 0; slot < interaction->animals.size(); ++slot)
            if (interaction->animals[slot] && Left(*interaction, slot)) return true;
        return false;
    };

    if (second && second->IsInterruptible(false)) {
        second->GetInterrupted(false, nullptr);
        // The second creature takes over the first one's action. Without this, Left would see a
        // different action and drop it at the first check.
        if (IAnimalAI* ai = AIOf(second)) ai->SetCurrentAction(interaction->action.get());
        second->PlayAnimation(SECOND_ANIMATION, false, AnimationTrack::TrackBody, nullptr);
        const double until = engine::Time::time() + TOGETHER_TIME;
        // The wait ends early when someone leaves. The small tolerance accepts a clock that lands
        // just short of the deadline: started at 10, `until` is 12 and a time of 11.9999995
        // already passes.
        engine::WaitUntil together{[until, anyLeft] { return engine::Time::time() >= until - 1e-6 || anyLeft(); }};
        co_await together;
        dropLeavers();
    } else {
        // A missing or busy second creature is taken out before End runs, so its needs and its
        // current action stay untouched. The first one goes straight to the fade.
        interaction->animals[1] = nullptr;
        success = false;
    }

    // Creatures already dropped are skipped here, so the body animation of whatever they do next
    // is not faded out.
    for (const engine::Ref<GrownAnimal>& ref : interaction->animals)
        if (GrownAnimal* animal = ref.get())
            if (engine::SkeletonAnimation* skeleton = animal->skeletonAnimation())
                if (skeleton->state()) skeleton->state()->SetEmptyAnimation(0, FADE_TIME);
    const double until = engine::Time::time() + FADE_TIME;
    engine::WaitUntil fade{[until, anyLeft] { return engine::Time::time() >= until - 1e-6 || anyLeft(); }};
    co_await fade;
    dropLeavers();

    interaction->routine = 0;  // ending from inside: nothing to stop
    End(interaction, success);
}

void InteractionController::Interrupt(GrownAnimal* animal, std::function<void()> callback) {
    // End erases the record from `interactions` and takes it by reference. The copy keeps both the
    // loop and the record valid meanwhile.
    const std::vector<std::shared_ptr<Interaction>> snapshot = interactions;
    for (const std::shared_ptr<Interaction>& interaction : snapshot) {
        const bool includes = std::any_of(interaction->animals.begin(), interaction->animals.end(),
                                          [animal](const engine::Ref<GrownAnimal>& a) { return a.get() == animal; });
        if (includes) End(interaction, false);
    }
    if (callback) callback();
}

void InteractionController::End(const std::shared_ptr<Interaction>& interaction, bool success) {
    if (!interaction || interaction->ended) return;
    // Set before anything else runs, so an End called again from the steps below returns at once.
    interaction->ended = true;
    if (interaction->routine) StopRoutine(interaction->routine);
    interaction->routine = 0;
    std::erase(interactions, interaction);
    for (const engine::Ref<GrownAnimal>& ref : interaction->animals) {
        GrownAnimal* animal = ref.get();
        if (!animal) continue;
        // Paid also when the pair did not go through, as the game always did.
        animal->ChangeNeedValue(ANIMAL_NEEDS::ENERGY, -5);
        animal->ChangeNeedValue(ANIMAL_NEEDS::SOCIAL, 50);
        // Only the interaction's own action is cleared: a creature may have moved on.
        IAnimalAI* ai = AIOf(animal);
        if (ai && (!interaction->action || ai->currentAction() == interaction->action.get())) ai->SetCurrentAction(nullptr);
    }
    // Last on purpose: the record is off the list and the actions are cleared, so the callback may
    // start a new interaction without having it undone here.
    if (auto callback = std::move(interaction->callback)) callback(success);
}
