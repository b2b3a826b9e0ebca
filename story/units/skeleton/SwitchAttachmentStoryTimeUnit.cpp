/*
 * Holds the shared work of showing and hiding an attachment; a subclass decides which by
 * overriding Shows(). An adult handles the change itself, and other world skeletons go through the
 * story services. The class is abstract, so registration is left to its concrete subclasses.
 */
#include "story/units/skeleton/SwitchAttachmentStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "story/units/base/StoryCreatures.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void SwitchAttachmentStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    SkeletonObjectInput = ValueInputPort("Skeleton Object", "GameObject");
    AttachmentDataInput = ValueInputPort("Attachment Data", "AttachmentData");
}

const engine::ControlOutput* SwitchAttachmentStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(SkeletonObjectInput));
    // Kept in a local because the data pointer below is taken from it and used until the end of
    // the method.
    const engine::FlowValue dataValue = flow.GetValue(AttachmentDataInput);
    const AttachmentData* data = dataValue.AsCustom<AttachmentData>();
    // Without attachment data there is nothing to switch, and the graph goes on.
    if (!data) return OnComplete;
    if (!object) return OnComplete;
    Animal* animal = object->GetComponent<Animal>();
    if (StoryCreatures::IsAdult(animal)) {
        if (Shows())
            animal->ActivateAttachment(*data);
        else
            animal->DeactivateAttachment(*data);
    } else if (auto* world = object->GetComponent<engine::SkeletonAnimation>()) {
        // A kid or a baby has no skins of its own to manage: its skeleton is changed directly.
        if (StoryTimeServices* services = StoryTimeServices::Instance()) {
            // The same choice as for an adult, but the services need to be told which skeleton to
            // change.
            if (Shows())
                services->ActivateAttachment(world, *data);
            else
                services->DeactivateAttachment(world, *data);
        }
    }
    return OnComplete;
}
