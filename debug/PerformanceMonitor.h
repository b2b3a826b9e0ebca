#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RawImage;
class Text;
class Texture2D;
}  // namespace engine

/// An on-screen frame-time graph and frames-per-second readout for testers. The first monitor
/// placed in a scene makes the working one on an overlay kept across scenes; later copies go.
/// A tap in the top-left corner hides or shows the graph (the readout stays).
class PerformanceMonitor : public engine::Behaviour {
public:
    float maxDeltaTime = 0.1f;
    float fpsUpdateRate = 1;
    int maxMsCount = 300;

    int msCount = 0;
    float fps = 0;
    float deltaTime = 0;
    int frameCount = 0;
    std::shared_ptr<engine::Texture2D> texture1;
    std::shared_ptr<engine::Texture2D> texture2;
    std::shared_ptr<engine::Texture2D> currentTexture;
    engine::Color backgroundColor{0, 0, 0, 0.2f};
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::RawImage> rawImage1;
    engine::Ref<engine::RawImage> rawImage2;
    engine::Ref<engine::GameObject> rectMask2D;
    engine::Ref<engine::Text> readout;
    bool created = false;

    /// The working instance, once made.
    static inline engine::Ref<PerformanceMonitor> instance;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateImages();
};
