#include "app/SceneListSetup.h"

#include "engine/Scene.h"

void RegisterProgramScenes() {
    using engine::SceneList;
    // Each scene's builder comes with its subsystem; until then the scene loads empty.
    for (const char* name : {"Plumora_Intro", "_StartScene", "House", "JumperV3", "PetsRacing", "Golf",
                             "HatDecoration", "Drawing"})
        SceneList::Register(name, {});
}
