#include "minigames/jumper/JumperScene.h"

#include "creatures/Tutorial.h"
#include "engine/core/GameObject.h"

void JumperStart::Start() {
    // The house's tutorial manager went with the house: the stage is raised through the saved value.
    if (tutorialstage::Current() <= ITutorial::FIRST_STORY_COMPLETED)
        tutorialstage::Complete(ITutorial::PLAY_FIRST_MINIGAME);
}

void BuildJumperScene() { engine::GameObject::Create("JumperV3")->AddComponent<JumperStart>(); }
