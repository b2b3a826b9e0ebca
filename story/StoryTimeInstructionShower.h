#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine

/// The instruction panel a story shows on request: the screen darkens while the picture slides up
/// from the bottom edge, holds, and slides back (a fifth of the time each way), then the story
/// goes on and the panel goes away. Runs on scaled game time.
class StoryTimeInstructionShower : public engine::Behaviour {
public:
    /// The darkening background.
    engine::Ref<engine::Image> bg;
    /// The instruction picture.
    engine::Ref<engine::Image> image;
    /// The sliding panel.
    engine::Ref<engine::RectTransform> instructions;

    /// Shows `sprite` for about `time` seconds, then `callback` (when given) and the panel is destroyed.
    void Init(float time, std::shared_ptr<engine::Sprite> sprite, std::function<void()> callback);
    /// Stops the panel where it is, without its callback (the story ended under it).
    void Stop();

    /// The house's panel under the main canvas, in the story art; nullptr without a canvas.
    static StoryTimeInstructionShower* CreateDefault();

private:
    engine::Routine Show(float time, std::function<void()> callback);

    engine::RoutineHandle routine_ = 0;
};
