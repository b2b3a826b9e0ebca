#pragma once
#include <string>

#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/UserInterfaceBase.h"

class StoryTimeUI;
namespace engine {
class FlowMachine;
}

/// The pause window of a story: once it has opened, the story runs on at a tenth of its speed
/// behind it; resume brings the speed back, skip sends the story to its end.
class StoryTimePopUp : public UserInterfaceBase {
public:
    static constexpr float kPausedTimeScale = 0.1f;

    engine::Ref<StoryTimeUI> storyTimeUI;
    SoundItem clickSound;
    /// The graph runner of the running story.
    engine::Ref<engine::FlowMachine> flowMachine;
    /// Set while the window closes because the story has gone.
    bool closingForEnd = false;

    /// As the window base; when the open animation ends, the time scale becomes 0.1.
    void TweenOpen() override;
    void ClickResumeButton();
    void ClickSkipButton();
    void ClickSound();
    /// Takes the running story's graph runner (on every story start).
    void SetFlowMachine(const std::string& key);

    void Start() override;
    void OnDestroy() override;

private:
    int startedToken_ = 0;
};
