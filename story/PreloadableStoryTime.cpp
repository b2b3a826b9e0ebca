/*
 * Moves one story's flow asset from NotStarted through Loading to Done, telling listeners of each
 * step and handing the asset to the caller.
 */
#include "story/PreloadableStoryTime.h"

#include "foundation/common/ResourcesHelper.h"

void PreloadableStoryTime::SetState(PreloadableState value) {
    // Stored before the event, so a listener that asks State() sees the new value.
    state = value;
    OnStateChanged.Invoke(value);
}

void PreloadableStoryTime::Load(LoadCallback onLoad) {
    if (state == PreloadableState::Loading || state == PreloadableState::Done) return;
    SetState(PreloadableState::Loading);
    // The entry may be dropped from its container meanwhile; its load still completes.
    std::shared_ptr<PreloadableStoryTime> self = shared_from_this();
    ResourcesHelper::GetStoryTimeFlowAsync(st, [self, onLoad](Prefab loaded) {
        // Filled before Done is announced, so listeners to that state find the asset in place.
        self->Template = std::move(loaded);
        self->SetState(PreloadableState::Done);
        if (onLoad) onLoad(self->Template);
    });
}

void PreloadableStoryTime::GetStoryTime(LoadCallback onGet) {
    if (state == PreloadableState::Done) {
        if (onGet) onGet(Template);
        return;
    }
    Load(std::move(onGet));
}
