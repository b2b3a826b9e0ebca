#include "app/SceneListSetup.h"

#include "engine/core/Scene.h"
#include "foundation/scene/IntroScene.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "house/HouseScene.h"
#include "kit/IntroSceneKit.h"

void RegisterProgramScenes() {
    using engine::SceneList;
    SceneList::Register("Plumora_Intro", [] {
        Plumora::BuildKitStartup();
        BuildIntroScene();
    });
    SceneList::Register("_StartScene", [] {
        if (auto layout = SceneLayout::Load("_StartScene")) BuildSceneFoundation(*layout);
    });
    SceneList::Register("House", [] { BuildHouseScene(); });
    // Each scene's builder comes with its subsystem; until then the scene loads empty.
    for (const char* name : {"JumperV3", "PetsRacing", "Golf", "HatDecoration", "Drawing"})
        SceneList::Register(name, {});
}
