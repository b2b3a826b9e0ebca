/*
 * Runs the program's scenes in an SDL window on a private X server and checks captured pixels,
 * touch events, pausing, resizing, saved values and the scenario log. The fixture opens the window
 * and attaches the runner before each test; most tests then load the first scene and step it frame
 * by frame until a condition holds. Pictures are drawn from the current state without running a
 * frame, so engine values read right after a shot belong to that picture. The scenario test
 * differs: its session runs the frames, and a callback does the drawing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "desktop/DesktopRunner.h"
#include "platform/codec/Png.h"
#include "desktop/ProgramQuit.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/Loader.h"
#include "foundation/scene/ProgressBar.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/touch/TouchControls.h"
#include "tests/desktop/XvfbEnvironment.h"
#include "tests/support/ScenarioTest.h"

namespace {

using desktop::DesktopRunner;
using engine::PixelImage;
using engine::Color;
using engine::Vec2;

// The program's scenes on a fresh install, shown in a window on a private X server.
class DesktopWindow : public testsupport::ScenarioTest {
protected:
    // Reads windowWidth and windowHeight, so a derived fixture must set them in its constructor. A
    // failed ASSERT here keeps the test body from running, so the tests can use the runner without
    // checking it.
    void SetUp() override {
        ASSERT_TRUE(xvfb.running()) << xvfb.error();
        // SDL's dummy audio driver needs no sound device. It is set before the window opens, as
        // SDL reads the variable when it starts its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        desktop::DesktopSettings settings;
        settings.width = windowWidth;
        settings.height = windowHeight;
        // Frames need not wait for a display refresh, so the long waits below take less real time.
        settings.vsync = false;
        // The same pixels on every machine, and no GPU driver loaded into the test.
        settings.softwareRenderer = true;
        runner = DesktopRunner::Open(settings);
        ASSERT_TRUE(runner) << "no window";
        runner->Attach(false);
    }

    // Runs frames of 1/60 s through the window until `done` (at most `maxFrames`).
    bool Until(const std::function<bool()>& done, int maxFrames = 900) {
        // The condition is checked before each frame, so one that already holds runs none, and
        // once more after the last frame. A Frame that returns false, as after the window is
        // closed, ends the wait as a failure. The default 900 frames are 15 seconds of game time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!runner->Frame(kFrame, false)) return false;
        }
        return done();
    }

    // The picture of the current state, also kept as <temp>/fluffins-screens/<name>.png for a person to look at.
    PixelImage Shot(const std::string& name) {
        // The capture comes between Draw and Show, because a back buffer need not keep its picture
        // once it has been presented.
        runner->Draw();
        PixelImage image = runner->Capture();
        // The file is only a by-product: a folder that can't be made does not throw, and the
        // result of the write is not checked.
        std::error_code ec;
        auto folder = std::filesystem::temp_directory_path() / "fluffins-screens";
        std::filesystem::create_directories(folder, ec);
        platform::Png::WriteFile((folder / (name + ".png")).string(), image.ToPngImage());
        runner->Show();
        return image;
    }

    // A canvas point (pixels from the bottom-left).
    static Color At(const PixelImage& image, Vec2 screen) {
        // Fractions are cut off, not rounded, and nothing is clamped here, so callers must pick a
        // point inside the picture.
        return image.At(static_cast<int>(screen.x), static_cast<int>(screen.y)).ToColor();
    }

    // The point at the fractions fx and fy of the rect, from its bottom-left corner c[0] to its
    // top-right c[2]. Fractions over 1 lie outside: with corners (100, 50) and (300, 70), fx 0.25
    // and fy 2 give (150, 90), one full height above the top edge.
    static Vec2 Centre(engine::RectTransform* rect, float fx = 0.5f, float fy = 0.5f) {
        auto c = rect->GetWorldCorners();
        return {c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy};
    }

    int windowWidth = 1024;
    int windowHeight = 768;
    // One server is shared and only referred to here, while each test opens a window of its own.
    desktoptest::XvfbServer& xvfb = desktoptest::SharedXvfb();
    std::unique_ptr<DesktopRunner> runner;
};

// Compares red, green and blue but not alpha; the default tolerance is about 20 steps of 255 in
// each channel.
bool Near(Color a, Color b, float tolerance = 0.08f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

std::string Describe(Color c) {
    std::ostringstream out;
    out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return out.str();
}

TEST_F(DesktopWindow, PlaysTheIntroAndLoaderAndUncoversTheStartScene) {
    EXPECT_EQ(engine::Screen::width(), 1024);
    EXPECT_EQ(engine::Screen::height(), 768);
    engine::Engine::Current().LoadFirstScene(0);
    ASSERT_TRUE(runner->Frame(kFrame));

    // The owl of the intro: its purple body where the skeleton's owl bone is.
    engine::GameObject* intro = engine::GameObject::Find("Intro");
    ASSERT_NE(intro, nullptr);
    auto* skeleton = intro->GetComponent<engine::SkeletonGraphic>();
    // A little over 60 frames, so that the intro's animation is under way.
    ASSERT_TRUE(Until([&] { return engine::Engine::Current().time().unscaledTime > 1.0; }));
    PixelImage owl = Shot("intro_owl");
    // No frame runs between the shot and this lookup, so the bone's pose is the one in the
    // picture.
    const engine::Bone* bone = skeleton->skeleton()->FindBone("owl");
    ASSERT_NE(bone, nullptr);
    // Beside the belly, 0.8 skeleton units left of the owl bone and 0.4 up (80 and 40 px of its art).
    engine::Vec3 side = skeleton->SkeletonToWorld(bone->LocalToWorld({-0.8f, 0.4f}));
    // The skeleton sits on a canvas, whose world positions serve directly as pixels from the
    // bottom left.
    Color body = At(owl, {side.x, side.y});
    // Purple is tested by how the channels compare, not by an exact shade.
    EXPECT_GT(body.b, body.g + 0.2f) << Describe(body);
    EXPECT_GT(body.r, body.g + 0.1f) << Describe(body);
    Color corner = At(owl, {5, 5});
    EXPECT_TRUE(Near(corner, {1, 0.957f, 0.878f, 1})) << "loader background " << Describe(corner);

    // The progress bar, once shown: green fill up to its fill amount, the pale track after it.
    auto* loader = engine::FindObjectOfType<Loader>();
    // Stops the test here if a piece is missing, since the lines below use the pointers unchecked.
    ASSERT_TRUE(loader && loader->progressBarHolder && loader->progressBar);
    engine::GameObject* holder = loader->progressBarHolder.get();
    engine::GameObject* barObject = loader->progressBar->gameObject();
    auto* fill = barObject->GetComponent<engine::Image>();
    ASSERT_TRUE(Until([&] { return holder->activeInHierarchy(); })) << "the bar never showed";
    PixelImage bar = Shot("loader_bar");
    auto* barRect = barObject->GetComponent<engine::RectTransform>();
    // Read after the shot with no frame between, so it is the fill amount that was drawn.
    float amount = fill->fillAmount();
    // A shorter fill is too narrow to sample. Otherwise the sample is halfway along it: at 0.4
    // filled, 0.2 of the bar's width.
    if (amount > 0.1f) {
        Color filled = At(bar, Centre(barRect, amount * 0.5f, 0.3f));
        EXPECT_GT(filled.g, filled.r + 0.2f) << "fill at " << amount << ": " << Describe(filled);
    }
    // Three quarters of the way along the unfilled part: at 0.4 filled, 0.4 + 0.6 * 0.75 = 0.85 of
    // the width. Between 0.1 and 0.9 both checks run.
    if (amount < 0.9f) {
        // Right of the centred percentage label and its rim.
        Color empty = At(bar, Centre(barRect, amount + (1 - amount) * 0.75f, 0.3f));
        EXPECT_GT(empty.b, empty.g) << "track beyond " << amount << ": " << Describe(empty);
    }
    // A height fraction of 2 is one whole bar height above the bar's top edge.
    Color above = At(bar, Centre(barRect, 0.5f, 2.0f));
    EXPECT_TRUE(Near(above, {1, 0.957f, 0.878f, 1})) << "above the bar " << Describe(above);

    // The loader activates the start scene itself: the cover only opens, and no border shows.
    auto coverShows = [] {
        // A border of 60 or less does not count as showing, so there is enough of it to sample
        // when this first holds.
        auto* t = SceneTransitionManager::Instance.get();
        return t && t->top && t->top->gameObject()->activeInHierarchy() && t->top->rect().height > 60;
    };
    // This pointer is used again after the scene change below, so it relies on the transition's
    // border outliving the scene.
    auto* top = SceneTransitionManager::Instance->top.get();
    auto idleOnStart = [] {
        // The scene's name is not enough, as the scene can be active while the cover is still
        // opening.
        auto* scene = engine::SceneManager::GetActiveScene();
        auto* t = SceneTransitionManager::Instance.get();
        return scene && scene->name() == "_StartScene" && t && !t->IsTransitionActive();
    };
    ASSERT_TRUE(Until(idleOnStart)) << "the start scene never opened";
    runner->Frame(kFrame);
    PixelImage start = Shot("start_scene");
    EXPECT_FALSE(coverShows());
    // The start screen's picture covers the camera: a light sky above, the green play button below the middle.
    Color sky = At(start, {100, 500});
    EXPECT_TRUE(sky.b > sky.r && sky.b > 0.8f) << "start screen sky " << Describe(sky);
    // Halfway across the 1024 pixels and 199 up from the bottom, below the middle at 384.
    Color play = At(start, {512, 199});
    EXPECT_TRUE(play.g > play.r + 0.2f && play.g > play.b + 0.2f) << "start screen play button " << Describe(play);

    // A scene change closes the cover: the borders grow in from the edges over the sky.
    ASSERT_TRUE(GameManager::Instance && GameManager::Instance->ChangeScene("_StartScene"));
    // The change leads to the same scene, so the idle condition could still hold from before it.
    // Seeing the cover first makes the last wait of this test mean a new opening.
    ASSERT_TRUE(Until(coverShows)) << "the cover never closed";
    PixelImage closing = Shot("cover_closing");
    float height = top->rect().height;
    Color inBorder = At(closing, Centre(top, 0.5f, 0.5f));
    EXPECT_TRUE(Near(inBorder, {0.36f, 0.25f, 0.5f, 1})) << "closing top border " << Describe(inBorder);
    // 20 pixels under the top border's lower edge: y counts from the bottom, so a height of 70
    // gives 768 - 70 - 20 = 678.
    Color belowBorder = At(closing, {512, 768 - height - 20});
    EXPECT_FALSE(Near(belowBorder, {0.36f, 0.25f, 0.5f, 1})) << "below the border " << Describe(belowBorder);
    // Comparing with the height in the last shot shows that the border moves and does not just
    // stand there.
    ASSERT_TRUE(Until([&] { return top->gameObject()->activeInHierarchy() && top->rect().height > height + 40; }))
        << "the border did not grow";
    Shot("cover_closed_more");
    ASSERT_TRUE(Until(idleOnStart)) << "the start scene did not open again";
}

TEST_F(DesktopWindow, AMouseDragThroughSdlReachesTheTouchHubAsOneFinger) {
    engine::Engine::Current().LoadFirstScene(0);
    ASSERT_TRUE(Until([] {
        auto* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->name() == "_StartScene" && TouchControls::Instance;
    })) << "no touch hub";
    std::vector<std::string> seen;
    // Makes a handler that notes the event and its finger, such as "began 0". The label is
    // captured as a pointer, so it must be a string literal or live as long as the handler.
    auto record = [&](const char* what) {
        return [&seen, what](TouchInput& touch) {
            seen.push_back(std::string(what) + " " + std::to_string(touch.touch.fingerId));
        };
    };
    TouchControls& hub = *TouchControls::Instance;
    hub.TouchBeganEvent.Add(record("began"));
    hub.TouchMovedEvent.Add(record("moved"));
    hub.TouchEndedEvent.Add(record("ended"));

    // SDL copies the event into its queue and returns 1 when it was added; 0 means an event filter
    // dropped it. The ASSERT leaves only this lambda, not the test.
    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); };
    SDL_Event down{};
    down.button = SDL_MouseButtonEvent{SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 300, 400};
    push(down);
    runner->Frame(kFrame);
    // Four motions, to 320, 380, 440 and 500, each with its own frame so that they are not merged
    // into one.
    for (int x = 320; x <= 500; x += 60) {
        SDL_Event move{};
        move.motion = SDL_MouseMotionEvent{SDL_MOUSEMOTION, 0, 0, 0, SDL_BUTTON_LMASK, x, 400, 60, 0};
        push(move);
        runner->Frame(kFrame);
    }
    SDL_Event up{};
    up.button = SDL_MouseButtonEvent{SDL_MOUSEBUTTONUP, 0, 0, 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, 500, 400};
    push(up);
    // Two frames, as a touch's end can come a frame after the event when an earlier phase is still
    // to be reported.
    runner->Frame(kFrame);
    runner->Frame(kFrame);

    // The number of moves is left open; only one beginning, one end and nothing but moves of
    // finger 0 between them are required.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "began 0");
    EXPECT_EQ(seen.back(), "ended 0");
    for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], "moved 0");
}

TEST_F(DesktopWindow, AHiddenWindowPausesTheGameAndShowingItResumes) {
    engine::Engine::Current().LoadFirstScene(0);
    ASSERT_TRUE(runner->Frame(kFrame));
    std::vector<bool> pauses;
    engine::Engine::Current().applicationPaused.Add([&](bool paused) { pauses.push_back(paused); });
    // Only queues the event, with the real window's id; the window itself is not minimized. The
    // runner sees it in its next Frame.
    auto windowEvent = [&](Uint8 what) {
        SDL_Event event{};
        event.window = SDL_WindowEvent{SDL_WINDOWEVENT, 0, SDL_GetWindowID(runner->window()), what, 0, 0, 0, 0, 0};
        SDL_PushEvent(&event);
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Taken before the queued event is handled, so even the first Frame below must not advance the
    // game.
    long long frame = engine::Engine::Current().time().frameCount;
    // Frame still returns true while paused: false would mean that the program should end.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(runner->Frame(kFrame));
    EXPECT_TRUE(runner->paused());
    EXPECT_EQ(engine::Engine::Current().time().frameCount, frame) << "frames ran while hidden";
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(runner->Frame(kFrame));
    EXPECT_FALSE(runner->paused());
    // Exactly one frame more: the five hidden ones are not made up for.
    EXPECT_EQ(engine::Engine::Current().time().frameCount, frame + 1);
    // One call for each change, not one for each paused frame.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(DesktopWindow, AResizedWindowIsTheNewScreenSize) {
    engine::Engine::Current().LoadFirstScene(0);
    ASSERT_TRUE(runner->Frame(kFrame));
    // The resize goes through the X server and comes back as an event, so the test waits up to 120
    // frames for it.
    SDL_SetWindowSize(runner->window(), 800, 600);
    ASSERT_TRUE(Until([] { return engine::Screen::width() == 800; }, 120)) << "no resize seen";
    EXPECT_EQ(engine::Screen::height(), 600);
    PixelImage image = Shot("resized");
    EXPECT_EQ(image.width(), 800);
    EXPECT_EQ(image.height(), 600);
}

TEST_F(DesktopWindow, ClosingTheWindowKeepsEverySavedValue) {
    engine::Engine::Current().LoadFirstScene(0);
    ASSERT_TRUE(Until([] {
        auto* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->name() == "_StartScene";
    }));
    SavedData::SetInt("desktop_test_int", 42);
    // Ends in a four-byte UTF-8 character, so text outside ASCII has to survive the file too.
    SavedData::SetString("desktop_test_text", "Fluffins \xF0\x9F\x90\xB1");
    SavedData::SetDouble("desktop_test_double", 0.125);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(runner->Frame(kFrame));  // the close is seen; nothing more runs
    EXPECT_TRUE(runner->closed());
    // Saves may still be pending when the window closes. The quit waits for them through this
    // callback, and must succeed before the file is read below.
    ASSERT_TRUE(desktop::ProgramQuit(
        [](std::chrono::milliseconds limit) { return SavedData::WaitForPendingSaves(limit); }));

    // The next start reads the file as it was left.
    auto saved = SavedData::ReadSavedData(dataDir / SavedData::SAVED_DATA_FILE);
    ASSERT_TRUE(saved) << "no readable saved data";
    // Starts the saved data afresh, so the values below have to come from the file. Their defaults
    // differ from what was stored, so a lost value shows.
    SavedData::ResetForTests();
    SavedData::Init();
    EXPECT_EQ(SavedData::GetInt("desktop_test_int", 0), 42);
    EXPECT_EQ(SavedData::GetString("desktop_test_text", ""), "Fluffins \xF0\x9F\x90\xB1");
    EXPECT_DOUBLE_EQ(SavedData::GetDouble("desktop_test_double", 0), 0.125);
}

// At the headless screen size, so that nothing the log sees differs.
class DesktopScenario : public DesktopWindow {
protected:
    // The constructor runs before SetUp, which opens the window at this size.
    DesktopScenario() { windowWidth = 1920, windowHeight = 1080; }
};

TEST_F(DesktopScenario, AWindowedRunLogsTheSameScenarioAsTheHeadlessOne) {
    // The headless log is the committed one; the same session shown in a window must match it.
    std::ifstream script(std::string(FLUFFINS_SOURCE_DIR) + "/tests/scenarios/fresh_install.scenario");
    std::ifstream expected(std::string(FLUFFINS_SOURCE_DIR) + "/tests/scenarios/fresh_install.expected");
    // Without this check a missing file would read as an empty text.
    ASSERT_TRUE(script && expected);
    std::stringstream scriptText, expectedText;
    scriptText << script.rdbuf();
    expectedText << expected.rdbuf();
    // The log depends on the screen size, so a window of another size fails here and not as a
    // puzzling difference in the log.
    ASSERT_EQ(engine::Screen::width(), 1920);
    ASSERT_EQ(engine::Screen::height(), 1080);
    int drawn = 0;
    std::string actual;
    {
        testsupport::ScenarioSession session;
        // Every eighth frame is drawn: enough to show that drawing changes nothing, at a fraction of
        // the software renderer's cost.
        int frame = 0;
        // The session steps the engine itself, so the runner's Frame is not called. Events are
        // pumped on every frame, also on those not drawn, so that the window's queue keeps being
        // emptied.
        session.EveryFrame([&] {
            runner->PumpEvents();
            // Counts after comparing, so frames 0, 8, 16 and so on are drawn.
            if (frame++ % 8 != 0) return;
            runner->Draw();
            runner->Show();
            ++drawn;
        });
        ASSERT_TRUE(session.Run(scriptText.str())) << session.error();
        actual = session.Text();
    }
    // Guards against a run that matches only because hardly anything was drawn: 21 drawings take
    // at least 161 frames.
    EXPECT_GT(drawn, 20);
    EXPECT_EQ(actual, expectedText.str());
}

}  // namespace
