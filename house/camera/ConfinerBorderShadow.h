#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class PolygonCollider2D;
class SpriteRenderer;
}

/// A shadow that keeps itself at one vertical edge of a confiner polygon, hidden during story times.
class ConfinerBorderShadow : public engine::Behaviour {
public:
    bool isRightSide = false;
    engine::Ref<engine::PolygonCollider2D> confiner;
    engine::SpriteRenderer* spriteRenderer() const { return spriteRenderer_.get(); }

    void OnStoryTimeStartedCallback(const std::string& storyKey);
    void OnStoryTimeFinishedCallback(const std::string& storyKey);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::SpriteRenderer> spriteRenderer_;
    int startedToken_ = 0;
    int finishedToken_ = 0;
};
