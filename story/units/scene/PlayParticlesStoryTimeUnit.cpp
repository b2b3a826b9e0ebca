/*
 * Turns particle systems on or off within a single flow, so the graph never waits for the effect
 * to play out.
 */
#include "story/units/scene/PlayParticlesStoryTimeUnit.h"

#include "engine/render/ParticleSystem.h"
#include "story/units/base/StoryUnitValues.h"

void PlayParticlesStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    ParticlesInput = ValueInputPort("Particles", "GameObject");
    OnOffInput = ValueInputPort("On/Off", "bool", engine::FlowValue(true));
}

const engine::ControlOutput* PlayParticlesStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(ParticlesInput));
    const bool on = flow.GetValue(OnOffInput).AsBool();
    // A missing object is no error: the step does nothing and the graph goes on.
    if (!object) return OnComplete;
    std::vector<engine::ParticleSystem*> systems;
    if (auto* own = object->GetComponent<engine::ParticleSystem>())
        systems.push_back(own);
    else
        systems = object->GetComponentsInChildren<engine::ParticleSystem>();
    for (engine::ParticleSystem* system : systems) {
        // A system on the object itself is the only one listed, so it must take its children
        // along. Systems gathered from the children are each in the list already and are switched
        // one by one.
        const bool withChildren = system->gameObject() == object;
        if (on)
            system->Play(withChildren);
        else
            system->Stop(withChildren, engine::ParticleSystemStopBehavior::StopEmitting);
    }
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<PlayParticlesStoryTimeUnit>("PlayParticlesStoryTimeUnit");
