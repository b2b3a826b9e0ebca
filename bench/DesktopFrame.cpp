// Drawn frames through the SDL front end with the software renderer on a private Xvfb: the
// loader as the game shows it, and a stress scene of 500 sprites, 50 texts and 20 skeletons,
// next to a plain SDL loop that draws the very quads of the stress frame (same textures, sizes,
// places and rotations, recorded from it) with SDL_RenderCopyEx. Both sides clear and present
// their frame. The ratio is printed last.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "ads/KitAds.h"
#include "app/SceneListSetup.h"
#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/scene/Loader.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "tests/desktop/XvfbServer.h"

namespace {

// Times draw plus present for two scenes, then replays the stress scene's quads through bare SDL
// to price the front end's own work. Each scene benchmark runs the shared setup, checks that the X
// server is up, opens a window and attaches it after creating its engine. The stress benchmark
// leaves its recorded quads and its window in two globals, and the plain loop reads both, so it
// must run later in the same process. The reporter gathers the times by benchmark name and
// compares the two at the end.
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSprites = 500, kTexts = 50, kSkeletons = 20;
const char* const kIcons[] = {"Sprites/Currencies/star", "Sprites/Currencies/reward", "Sprites/Currencies/bolt",
                              "Sprites/Currencies/seashell", "Sprites/Currencies/marble", "Sprites/Currencies/key",
                              "Sprites/Currencies/egg"};

// Started on the first call and shared by every later one. It returns the owning pointer by
// reference so that main can shut the server down at a chosen moment.
std::unique_ptr<desktoptest::XvfbServer>& Server() {
    static std::unique_ptr<desktoptest::XvfbServer> server;
    if (!server) server = std::make_unique<desktoptest::XvfbServer>(kWidth, kHeight);
    return server;
}

std::unique_ptr<desktop::DesktopRunner> OpenWindow() {
    desktop::DesktopSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    // With vsync on, presenting would wait for the display and the timing would show the refresh
    // rate instead of the drawing work.
    settings.vsync = false;
    settings.softwareRenderer = true;
    return desktop::DesktopRunner::Open(settings);
}

void Setup() {
    platform::Log::SetEchoToStderr(false);
    engine::Resources::SetContentRoot(FLUFFINS_SOURCE_DIR "/content");
    // Benchmark functions can be entered several times while the library settles on an iteration
    // count, so the registrations are kept to one per process.
    static bool once = false;
    if (!once) {
        platform::DataFolder::SetPath("/tmp/fluffins-bench-desktop");
        Plumora::KitAds::Register();
        RegisterProgramScenes();
        once = true;
    }
}

// The quads hold raw texture pointers that belong to the window below, so they are usable only
// while that window is alive.
std::vector<desktop::DesktopRenderer::DrawnQuad> g_stressQuads;
std::unique_ptr<desktop::DesktopRunner> g_stressWindow;

void BM_LoaderFrame(benchmark::State& state) {
    Setup();
    if (!Server()->running()) return state.SkipWithError(Server()->error().c_str());
    engine::Engine engine;
    auto window = OpenWindow();
    if (!window) return state.SkipWithError("no window");
    window->Attach(false);
    // 90 steps of 1/60 s are 1.5 s of game time. The engine is not stepped in the timed loop, so
    // each iteration draws the same state and simulation cost stays out of the figure.
    engine.LoadFirstScene(0);
    // Until the bar shows under the owl.
    for (int i = 0; i < 90; ++i) engine.Step(1 / 60.f);
    window->Draw();  // art drawn into the cache once
    for (auto _ : state) {
        window->Draw();
        window->Show();
    }
    state.counters["quads"] = window->renderer().drawnQuads();
}
BENCHMARK(BM_LoaderFrame)->Unit(benchmark::kMillisecond);

void BuildStressScene() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 5.4f;
    camera->backgroundColor = {0.81f, 0.91f, 1, 1};
    for (int i = 0; i < kSprites; ++i) {
        engine::GameObject* object = engine::GameObject::Create("sprite");
        // 25 columns by 20 rows: x runs from -9 to 9 and y from -5 to 4.5. Sprite 26, for example,
        // is in column 1 of row 1, at (-8.25, -4.5).
        object->transform()->SetPosition({-9 + (i % 25) * 0.75f, -5 + (i / 25) * 0.5f, 0});
        // Neighbours differ by 7 degrees and wrap at a full turn: sprite 52 gets 364 % 360 = 4.
        object->transform()->SetEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        // Seven icons against ten sorting orders, so neighbouring sprites differ in both picture
        // and order.
        renderer->SetSprite(engine::Sprite::Create(kIcons[i % 7], nullptr, {0, 0, 64, 64}));
        renderer->SetSortingOrder(i % 10);
    }
    auto text = engine::Resources::Load<engine::TextAsset>("skeletons/plumora_intro");
    // Parsed once, outside the loop, and passed to each of the 20 skeletons.
    auto data = engine::SkeletonData::Parse(text->text, "skeletons/plumora_intro").value();
    for (int i = 0; i < kSkeletons; ++i) {
        engine::GameObject* object = engine::GameObject::Create("owl");
        // Two rows of ten, the first at y 2.5 and the second at -2.5, with x from -8 to 8.2.
        object->transform()->SetPosition({-8 + (i % 10) * 1.8f, i < 10 ? 2.5f : -2.5f, 0});
        object->transform()->SetLocalScale({0.4f, 0.4f, 1});
        auto* skeleton = object->AddComponent<engine::SkeletonAnimation>(data);
        skeleton->loop = true;
        skeleton->SetAnimationName("introLoop");
    }
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::RectTransform::Ensure(canvas);
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < kTexts; ++i) {
        engine::GameObject* object = engine::GameObject::Create("label", canvas->transform());
        auto* rect = engine::RectTransform::Ensure(object);
        rect->SetSizeDelta({180, 40});
        // Five columns 200 apart, x from -400 to 400, and ten rows 64 apart, y from -300 to 276.
        rect->SetAnchoredPosition({-400.0f + (i % 5) * 200, -300.0f + (i / 5) * 64});
        auto* label = object->AddComponent<engine::Text>();
        // Multiplying by the index gives every label its own string, from "0 stars" to "1813
        // stars".
        label->SetText(std::to_string(i * 37) + " stars");
        label->SetFontSize(28);
        label->SetColor({0.23f, 0.16f, 0.29f, 1});
    }
}

void BM_StressFrame(benchmark::State& state) {
    Setup();
    if (!Server()->running()) return state.SkipWithError(Server()->error().c_str());
    engine::Engine engine;
    auto window = OpenWindow();
    if (!window) return state.SkipWithError("no window");
    window->Attach(false);
    BuildStressScene();
    engine.Step(1 / 60.f);
    window->Draw();
    for (auto _ : state) {
        window->Draw();
        window->Show();
    }
    // Recording covers one extra frame after the timed loop, so its cost is not measured. Passing
    // nullptr afterwards detaches the global list from the renderer.
    window->renderer().RecordQuads(&g_stressQuads);
    window->Draw();
    window->renderer().RecordQuads(nullptr);
    state.counters["quads"] = window->renderer().drawnQuads();
    // The plain loop draws with this window's textures.
    g_stressWindow = std::move(window);
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMillisecond);

// The stress frame's quads, straight through SDL.
void BM_PlainSdlQuads(benchmark::State& state) {
    // Happens when a filter leaves the stress benchmark out or when that benchmark was skipped.
    if (!g_stressWindow || g_stressQuads.empty()) return state.SkipWithError("run with BM_StressFrame first");
    SDL_Renderer* sdl = g_stressWindow->sdlRenderer();
    struct Copy {
        SDL_Texture* texture;
        SDL_FRect rect;
        double angle;
    };
    std::vector<Copy> copies;
    for (const auto& q : g_stressQuads) {
        // Corners 0 to 3 span the width and 0 to 1 the height, while 0 and 2 are opposite, so
        // their midpoint is the centre. SDL wants the unrotated rectangle and turns it about its
        // centre. Corners (30,0), (10,0), (10,40), (30,40) give w 40, h 20, centre (20,20),
        // rectangle {0, 10, 40, 20} and angle 90.
        float w = std::hypot(q.corners[3].x - q.corners[0].x, q.corners[3].y - q.corners[0].y);
        float h = std::hypot(q.corners[1].x - q.corners[0].x, q.corners[1].y - q.corners[0].y);
        float cx = (q.corners[0].x + q.corners[2].x) / 2, cy = (q.corners[0].y + q.corners[2].y) / 2;
        double angle = std::atan2(q.corners[3].y - q.corners[0].y, q.corners[3].x - q.corners[0].x) * 180 / 3.14159265;
        copies.push_back({q.texture, {cx - w / 2, cy - h / 2, w, h}, angle});
    }
    for (auto _ : state) {
        // The stress camera's background in bytes: 0.81 * 255 is about 207 and 0.91 * 255 about
        // 232.
        SDL_SetRenderDrawColor(sdl, 207, 232, 255, 255);
        SDL_RenderClear(sdl);
        for (const Copy& c : copies) SDL_RenderCopyExF(sdl, c.texture, nullptr, &c.rect, c.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(sdl);
    }
    state.counters["quads"] = static_cast<double>(copies.size());
}
// Registered after BM_StressFrame because benchmarks run in registration order by default.
BENCHMARK(BM_PlainSdlQuads)->Unit(benchmark::kMillisecond);

// Prints what the console reporter prints, then the stress frame against the plain loop.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The adjusted time is in the benchmark's own unit, milliseconds for both compared here. A
        // later run with the same name replaces the earlier value.
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto stress = times_.find("BM_StressFrame"), plain = times_.find("BM_PlainSdlQuads");
        // Prints no ratio if either benchmark was filtered out, and the last test keeps the
        // division from a zero time. With 3 ms against 2 ms the ratio is 1.50.
        if (stress != times_.end() && plain != times_.end() && plain->second > 0)
            std::printf("stress frame %.3f ms, plain SDL loop %.3f ms: ratio %.2f (aim: 1.5 or less)\n", stress->second,
                        plain->second, stress->second / plain->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The window is a client of the X server, so it closes first. Left to static destruction the
    // order would be reversed, since the server is constructed later than this global.
    g_stressWindow.reset();
    Server().reset();
    return 0;
}
