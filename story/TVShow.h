#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

/// The slide show on the house TV that a story turns on and off: its frames follow one another at
/// `framesPerSecond`, each cross-fading in over `fadeTime`. Dark until shown; a later show starts
/// again from the first frame. One per scene.
class TVShow : public engine::Behaviour {
public:
    static inline engine::Ref<TVShow> Instance;

    float framesPerSecond = 0.5f;
    float fadeTime = 0.5f;
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    /// The TV picture and its cross-fade overlay.
    engine::Ref<engine::SpriteRenderer> rend;
    engine::Ref<engine::SpriteRenderer> fadeRend;
    bool isShowing = false;
    int currentIndex = 0;

    /// Starts the slide show unless it runs.
    void Show();
    /// Stops it and darkens the TV.
    void Hide();
    bool IsRunning() const { return routine_ != 0; }

    void Awake() override;
    /// Renderers set after creation are dark too until a show starts.
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowRoutine();
    void SetRenderersActive(bool active);

    engine::RoutineHandle routine_ = 0;
    /// Seconds each frame stays.
    float step_ = 2;
};
