/*
 * Changes a skin by one of two routes, through the creature itself when it is an adult, or through
 * the story services on the bare skeleton. The graph goes on in the same flow whichever route was
 * taken, even if no skin was changed.
 */
#include "story/units/skeleton/SwapSkinStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "story/units/base/StoryCreatures.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void SwapSkinStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    SkeletonObjectInput = ValueInputPort("Skeleton Object", "GameObject");
    SkinNameInput = ValueInputPort("Skin Name", "string", engine::FlowValue(std::string()));
}

const engine::ControlOutput* SwapSkinStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(SkeletonObjectInput));
    const std::string skin = flow.GetValue(SkinNameInput).AsString();
    if (!object) return OnComplete;
    Animal* animal = object->GetComponent<Animal>();
    if (StoryCreatures::IsAdult(animal)) {
        // An adult is told itself rather than having its skeleton changed behind its back.
        animal->SwapSkin(skin);
    } else if (auto* world = object->GetComponent<engine::SkeletonAnimation>()) {
        // A kid or a baby has no skins of its own to manage: its skeleton is changed directly.
        if (StoryTimeServices* services = StoryTimeServices::Instance()) services->SwapSkin(world, skin);
    }
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<SwapSkinStoryTimeUnit>("SwapSkinStoryTimeUnit");
