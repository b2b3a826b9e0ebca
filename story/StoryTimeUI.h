#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class StoryTimePopUp;
namespace engine {
class GameObject;
}

/// The pause button shown while a story plays; it opens the pause window.
class StoryTimeUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<StoryTimePopUp> storyTimePopUp;

    /// Opens the pause window and hides the button.
    void OnPauseButtonClick();
    void EnablePauseButton(bool enable);

    void Start() override;
    /// A story that broke off ends without its finish event: the button and window go with it.
    void Update() override;
    void OnDestroy() override;

private:
    int startedToken_ = 0;
    int finishedToken_ = 0;
};
