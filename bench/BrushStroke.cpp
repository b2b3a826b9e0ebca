// One brush stroke segment of the colouring (a large dot and the bar back to the last point,
// 128 pixels wide and 100 long) painted by the draw camera into a 1024 x 1024 colour layer,
// next to a plain loop writing the colour into exactly the pixels the stroke paints.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "minigames/drawing/ColoringController.h"
#include "platform/Log.h"

namespace {

constexpr int kSize = 1024;

struct Stroke {
    engine::Engine engine;
    engine::Camera* camera = nullptr;
    ColoringController* controller = nullptr;

    Stroke() {
        platform::Log::SetEchoToStderr(false);
        auto lineArt = std::make_shared<engine::Texture2D>("blank", kSize, kSize);
        lineArt->Apply();
        engine::GameObject* picture = engine::GameObject::Create("Picture");
        ColoringPart* part = ColoringPart::Create(picture->transform(), lineArt);
        auto* drawObject = engine::GameObject::Create("DrawCamera");
        camera = drawObject->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::Nothing;
        camera->cullingMask = 1 << engine::Layers::NameToLayer(ColoringController::STAMP_LAYER);
        camera->SetEnabled(false);
        auto* object = engine::GameObject::Create("Controller");
        object->SetActive(false);
        controller = object->AddComponent<ColoringController>();
        static const DrawingCatalogue empty;
        controller->catalogue = &empty;
        object->SetActive(true);
        controller->drawCamera = camera;
        engine.Step(1 / 60.f);
        controller->AimAt({0, 0});
        camera->SetEnabled(false);
        controller->part = part;
        controller->isGamePlay = true;
        controller->SetBrush(static_cast<int>(ColoringController::BrushType::Large));
        controller->SetDrawColor(engine::Color(1, 0.42f, 0.54f, 1));
        controller->lastDrawPos = {-0.5f, 0};
        controller->wasDrawing = true;
        controller->PaintingStep({0.5f, 0});
    }
    std::vector<engine::Color32>& Pixels() { return controller->part->rt->pixels().pixels(); }
};

void BM_BrushStrokeSegment(benchmark::State& state) {
    Stroke stroke;
    for (auto _ : state) {
        stroke.camera->Render();
        benchmark::ClobberMemory();
    }
    // The pixels it paints, counted as the plain loop counts them.
    stroke.controller->part->rt->Clear(engine::Color::white());
    stroke.camera->Render();
    int painted = 0;
    for (const engine::Color32& pixel : stroke.Pixels()) painted += !(pixel == engine::Color32{255, 255, 255, 255});
    state.counters["pixels"] = painted;
}
BENCHMARK(BM_BrushStrokeSegment)->Unit(benchmark::kMicrosecond);

void BM_PlainFillSamePixels(benchmark::State& state) {
    Stroke stroke;
    // The pixels the stroke paints: those that change from white when it is drawn once.
    stroke.controller->part->rt->Clear(engine::Color::white());
    stroke.camera->Render();
    std::vector<std::uint32_t> painted;
    const std::vector<engine::Color32>& after = stroke.Pixels();
    for (std::uint32_t i = 0; i < after.size(); ++i)
        if (!(after[i] == engine::Color32{255, 255, 255, 255})) painted.push_back(i);
    std::vector<engine::Color32>& pixels = stroke.Pixels();
    const engine::Color32 paint = engine::Color32::From(engine::Color(1, 0.42f, 0.54f, 1));
    for (auto _ : state) {
        for (std::uint32_t i : painted) pixels[i] = paint;
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(painted.size());
}
BENCHMARK(BM_PlainFillSamePixels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
