/*
 * Fills the scene list with a name and a build function for each scene, and routes buttons wired
 * by name to the method registry. Nothing is built here: a build function runs when its scene is
 * loaded. The intro is registered first, as main starts with scene 0.
 */
#include "app/SceneListSetup.h"

#include <any>
#include <string>
#include <vector>

#include "ads/IntroSceneKit.h"
#include "engine/core/Component.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIEvent.h"
#include "foundation/scene/IntroScene.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "house/HouseScene.h"
#include "minigames/debugtab/FluffinsDebugTab.h"
#include "minigames/drawing/DrawingScene.h"
#include "minigames/golf/GolfScene.h"
#include "minigames/hats/HatScene.h"
#include "minigames/jumper/JumperScene.h"
#include "minigames/racing/RacingScene.h"
#include "screens/StartScreenBuilder.h"

namespace {

// Buttons wired in scene data call their handlers by name through the method registry.
bool InvokeByName(engine::Object& target, const std::string& methodName, const std::vector<std::any>& args) {
    auto* component = dynamic_cast<engine::Component*>(&target);
    // The registry call passes no arguments, so a press that carries some is refused, as is a
    // target that is not a component.
    if (!component || !args.empty()) return false;
    return engine::MethodRegistry<>::Invoke(*component, methodName);
}

/// Every game scene may be the first to hold the testers' "Fluffins" tab; the first one installs it.
engine::SceneBuilder WithDebugTab(void (*build)()) {
    // The function pointer is copied into the closure, which outlives this call inside the scene
    // list.
    return [build] {
        build();
        DebugTab::Install();
    };
}

}  // namespace

void RegisterProgramScenes() {
    using engine::SceneList;
    engine::PersistentCallInvoker::Set(InvokeByName);
    SceneList::Register("Plumora_Intro", [] {
        Plumora::BuildKitStartup();
        BuildIntroScene();
    });
    SceneList::Register("_StartScene", [] {
        // This scene hands its layout to two builders, so it does not fit WithDebugTab. If the
        // layout fails to load, just the debug tab is installed.
        if (auto layout = SceneLayout::Load("_StartScene")) {
            BuildSceneFoundation(*layout);
            BuildStartScreen(*layout);
        }
        DebugTab::Install();
    });
    SceneList::Register("House", WithDebugTab(BuildHouseScene));
    SceneList::Register("JumperV3", WithDebugTab(BuildJumperScene));
    SceneList::Register("PetsRacing", WithDebugTab(BuildRacingScene));
    SceneList::Register("Golf", WithDebugTab(BuildGolfScene));
    SceneList::Register("HatDecoration", WithDebugTab(BuildHatDecorationScene));
    SceneList::Register("Drawing", WithDebugTab(BuildDrawingScene));
}
