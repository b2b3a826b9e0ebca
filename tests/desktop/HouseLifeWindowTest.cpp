/*
 * Plays one long session through real SDL events, from the start screen to the house and back, and
 * then restarts the game. The helpers turn UI pieces and world points into window pixels, push
 * mouse or key events there and run frames so that the game can react. The steps build on one
 * another: the save written at the start decides what the house shows, and the volume set in the
 * first settings window is compared again in the house and after the restart. Scene changes are
 * awaited with Until and IdleOn before the next click.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "creatures/registry/AnimalManager.h"
#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/format/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/sound/SoundManager.h"
#include "house/CollectibleReward.h"
#include "house/HiddenRewardsManager.h"
#include "house/HouseController.h"
#include "house/HouseUI.h"
#include "house/hints/HintManager.h"
#include "screens/StartUI.h"
#include "screens/TutorialManager.h"
#include "screens/windows/ParentalGate.h"
#include "screens/windows/PetsCollectionUI.h"
#include "screens/windows/SettingsPopUpUI.h"
#include "screens/windows/ShopUI.h"
#include "tests/desktop/MouseEvents.h"
#include "tests/desktop/XvfbEnvironment.h"
#include "tests/support/ScenarioTest.h"

namespace {

// A returning player's game in a real window, played with the mouse and the Escape key: the
// start screen's gear behind the parental gate, the HUD's windows, a hidden reward, the back key
// and a restart that keeps the volume.
class HouseLifeWindow : public testsupport::ScenarioTest {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    // The display server must be up and the dummy audio driver chosen before the window opens, as
    // SDL reads its environment when it initialises.
    void SetUp() override {
        ASSERT_TRUE(xvfb.running()) << xvfb.error();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        OpenWindow();
    }
    void TearDown() override { runner.reset(); }
    // Used by SetUp and again after the restart, when the first runner is gone. The software
    // renderer avoids the need for a graphics card, and without vsync the frames are not held to a
    // display's rate.
    void OpenWindow() {
        desktop::DesktopSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.softwareRenderer = true;
        runner = desktop::DesktopRunner::Open(settings);
        ASSERT_TRUE(runner) << "no window";
        runner->Attach(false);
    }
    /// The save of earlier launches: past the first story, the app closed 12 minutes ago.
    static void WriteReturningPlayer() {
        SavedData::Init();
        SavedData::SetInt("FirstTimePlaying", 0);
        SavedData::SetInt(TutorialManager::completedTutorialString,
                          static_cast<int>(TutorialManager::TutorialStageProgress::FirstStoryCompleted));
        SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + AnimalManager::FirstAnimalKey,
                          static_cast<int>(AnimalManager::AnimalStage::Adult));
        // The closing time is taken relative to now, so the absence is 12 minutes whenever the
        // test runs. The two hidden rewards expected later depend on it.
        const engine::DateTime closed = engine::DateTime::Now() - engine::TimeSpan::FromMinutes(12);
        SavedData::SetString(HiddenRewardsManager::SAVEDATA_KEY, closed.ToString());
        SavedData::Save();
        // Save may still be writing when it returns, so the test waits up to 20 seconds for the
        // data before the game is started on it.
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
    }

    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame and one met by the final frame still counts. A runner that refuses a
    // frame ends the wait with false.
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!runner->Frame(kFrame, false)) return false;
        }
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runner->Frame(kFrame, false);
    }
    // The scene's name alone is not enough: the transition must be over too, or a click could land
    // while the screen is still covered. A missing scene or transition manager counts as not idle.
    static bool IdleOn(const char* name) {
        auto* scene = engine::SceneManager::GetActiveScene();
        auto* cover = SceneTransitionManager::Instance.get();
        return scene && scene->name() == name && cover && !cover->IsTransitionActive();
    }
    static void Mouse(Uint32 type, int x, int y) { desktoptest::PushMouse(type, x, y); }
    // The pointer is moved first so that the press happens where it already rests. The button is
    // held for two frames to let the game see press and release apart, and 20 frames follow for
    // the reaction.
    void Click(SDL_Point at) {
        Mouse(SDL_MOUSEMOTION, at.x, at.y);
        Frames(1);
        Mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
        Frames(2);
        Mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
        Frames(20);
    }
    void Drag(SDL_Point from, SDL_Point to, int frames) {
        Mouse(SDL_MOUSEMOTION, from.x, from.y);
        Frames(1);
        Mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
        Frames(2);
        for (int i = 1; i <= frames; ++i) {
            // Multiplying before dividing keeps the integer steps even and the end exact: from
            // 1000 to 200 in 20 frames, the first step gives 960 and the last exactly 200.
            Mouse(SDL_MOUSEMOTION, from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames);
            Frames(1);
        }
        Mouse(SDL_MOUSEBUTTONUP, to.x, to.y);
        Frames(10);
    }
    void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
        Frames(2);
        // The same event is reused with only its type changed, which works because SDL copies an
        // event when it is pushed.
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
        Frames(30);
    }
    // The window pixel (from the top) at the middle of a UI piece, and of a world point.
    static SDL_Point OnWindow(engine::GameObject* object, float across = 0.5f) {
        // Corners 0 and 2 are opposite ones, so they give the whole extent. The across value is a
        // fraction of the width, 0 for the left edge and 1 for the right, while the height stays
        // at the middle.
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const float x = corners[0].x + (corners[2].x - corners[0].x) * across;
        const float y = (corners[0].y + corners[2].y) * 0.5f;
        // The engine counts y from the bottom and SDL from the top, hence the flip: in a window
        // 720 high, y 100 becomes 620.
        return {static_cast<int>(x), engine::Screen::height() - static_cast<int>(y)};
    }
    static SDL_Point OnWindow(engine::Vec3 world) {
        const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(screen.x), engine::Screen::height() - static_cast<int>(screen.y)};
    }
    // Picks the first button whose match with the gate's result equals the wanted outcome. If the
    // result is 12, true clicks the button reading 12 and false the first one reading something
    // else.
    void AnswerGate(bool right) {
        ParentalGate* gate = ParentalGate::Instance.get();
        ASSERT_TRUE(gate && gate->IsShown()) << "the gate asks first";
        Frames(40);  // grown in
        for (const engine::Ref<engine::Button>& answer : gate->answersObj)
            if ((answer->GetComponentInChildren<engine::Text>(true)->text() == std::to_string(gate->result)) == right) {
                Click(OnWindow(answer->gameObject()));
                return;
            }
        // Reached only when no button fits, because a click returns from the loop.
        FAIL() << "no such answer";
    }
    // Draws and saves before showing the frame, so the picture is taken from what was just drawn.
    // An error in creating the folder is not checked here, but it surfaces when the screenshot
    // cannot be saved.
    void Shot(const std::string& name) {
        runner->Draw();
        std::error_code ec;
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        const auto dir = folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "fluffins-screens";
        std::filesystem::create_directories(dir, ec);
        EXPECT_TRUE(runner->SaveScreenshot((dir / (name + ".png")).string()));
        runner->Show();
    }
    // Prefers the window under the mouse and falls back to the one with id 1, since SDL may report
    // no mouse focus.
    SDL_Window* Window() { return SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetWindowFromID(1); }

    // A reference to the shared server; the fixture does not own it and leaves it running.
    desktoptest::XvfbServer& xvfb = desktoptest::SharedXvfb();
    std::unique_ptr<desktop::DesktopRunner> runner;
};

TEST_F(HouseLifeWindow, TheMouseOpensEveryWindowPassesTheGateKeepsTheVolumeAndTheBackKeyLeadsHome) {
    WriteReturningPlayer();
    engine::Engine::Current().LoadFirstScene(0);
    ASSERT_TRUE(Until([] { return IdleOn("_StartScene"); }, 60 * 20)) << "no start screen";
    Frames(90);
    StartUI* start = engine::FindObjectOfType<StartUI>();
    ASSERT_NE(start, nullptr);

    // The gear asks the gate: a wrong answer opens nothing, the right one the settings.
    Click(OnWindow(start->settingsButton.get()));
    Shot("life_gate");
    AnswerGate(false);
    EXPECT_FALSE(ParentalGate::Instance->IsShown());
    EXPECT_FALSE(SettingsPopUpUI::Instance->gameObject()->activeSelf()) << "nothing opens on a wrong answer";
    Click(OnWindow(start->settingsButton.get()));
    AnswerGate(true);
    Frames(30);
    ASSERT_TRUE(SettingsPopUpUI::Instance->isOpen());
    Shot("life_settings");
    // The effects slider dragged to about a third.
    auto* page = SettingsPopUpUI::Instance->tabs[0]->GetComponent<SettingsTabUI>();
    engine::GameObject* sounds = page->SoundsSlider->gameObject();
    // The drag runs from near the right end to a third of the width. The limits of 0.2 and 0.5
    // below are wide because the exact value depends on how the slider maps pixels.
    Drag(OnWindow(sounds, 0.95f), OnWindow(sounds, 0.33f), 12);
    // Kept as the reference for the rest of the test: the slider here, the slider in the house and
    // the sound manager after the restart must all agree with it.
    const float volume = SoundManager::Instance->GetSoundVolume();
    EXPECT_GT(volume, 0.2f);
    EXPECT_LT(volume, 0.5f);
    EXPECT_FLOAT_EQ(page->SoundsSlider->value(), volume);
    Click(OnWindow(SettingsPopUpUI::Instance->tabButtons[1]->gameObject()));
    Shot("life_credits");
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(SettingsPopUpUI::Instance->gameObject()->activeSelf()) << "the back key closes the window";

    // Play, then the HUD's windows one by one.
    Click(OnWindow(start->playButton.get()));
    ASSERT_TRUE(Until([] { return IdleOn("House"); }, 60 * 20)) << "no house";
    Frames(120);
    HouseUI* hud = HouseUI::Instance.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->minigamesButton->activeSelf()) << "past the first story";
    Shot("life_hud_landscape");

    Click(OnWindow(hud->eggsButton.get()));
    Frames(20);
    ASSERT_TRUE(PetsCollectionUI::Instance->isOpen());
    Shot("life_pets_collection");
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(PetsCollectionUI::Instance->gameObject()->activeSelf());

    Click(OnWindow(hud->shopButton.get()));
    Frames(20);
    ASSERT_TRUE(ShopUI::Instance->isOpen());
    // The first 19 characters are the 14 of the spacing tag and the five of 05:00. What follows is
    // left out of the comparison because it changes while the test runs.
    EXPECT_EQ(ShopUI::Instance->freeRewardTimerText->text().substr(0, 19), "<mspace=0.6em>05:00");
    Shot("life_shop");
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(ShopUI::Instance->gameObject()->activeSelf());

    // Closed for 12 minutes: two hidden stars came at their spots; one is tapped up.
    std::vector<CollectibleReward*> hidden;
    // Searching backwards from position 0 can match only at the start, so this keeps the pickups
    // whose id begins with the prefix.
    for (CollectibleReward* pickup : HouseController::Instance->LivePickups())
        if (pickup->data->id.rfind("HiddenReward_", 0) == 0) hidden.push_back(pickup);
    ASSERT_EQ(hidden.size(), 2u);
    Frames(200);  // they fade or slide in
    Shot("life_hidden_rewards");
    CollectibleReward* seen = nullptr;
    for (CollectibleReward* pickup : hidden) {
        const SDL_Point at = OnWindow(pickup->transform()->position());
        // Keeps 150 pixels clear at both sides, so x has to lie between 151 and 1129. If both
        // stars qualify, the later one in the list is used.
        if (at.x > 150 && at.x < kWidth - 150) seen = pickup;
    }
    ASSERT_NE(seen, nullptr) << "one lies in view";
    // Read just before the tap, so the check measures this one reward whatever the player already
    // had.
    const int stars = CurrencyManager::Instance->GetCurrencyAmount("star");
    Click(OnWindow(seen->transform()->position()));
    Frames(120);
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("star"), stars + 1) << "the hidden star is paid";

    // A story's marker at the edge: the house dragged until one shows.
    HintManager* hints = HintManager::Instance.get();
    ASSERT_NE(hints, nullptr);
    // Some entries may be empty, so each is tested before its active flag is read.
    auto markerShown = [&] {
        for (const auto& marker : hints->activeMarkers)
            if (marker && marker->activeSelf()) return true;
        return false;
    };
    // Up to six drags one way, then up to twelve back: six undo the first ones and six more reach
    // the other side. The condition is checked before each drag, so the house stops as soon as a
    // marker shows.
    for (int i = 0; i < 6 && !markerShown(); ++i) Drag({1000, 400}, {200, 400}, 20);
    for (int i = 0; i < 12 && !markerShown(); ++i) Drag({200, 400}, {1000, 400}, 20);
    EXPECT_TRUE(markerShown()) << "a story out of view has its marker at the edge";
    Shot("life_edge_marker");

    // The gear in the house: the gate, then settings with the back-to-start button.
    Click(OnWindow(hud->settingsButton.get()));
    AnswerGate(true);
    Frames(30);
    ASSERT_TRUE(SettingsPopUpUI::Instance->isOpen());
    EXPECT_TRUE(hud->backToStartButton->activeSelf());
    EXPECT_FLOAT_EQ(SettingsPopUpUI::Instance->tabs[0]->GetComponent<SettingsTabUI>()->SoundsSlider->value(), volume)
        << "the slider shows the volume set on the start screen";
    Shot("life_settings_house");
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(SettingsPopUpUI::Instance->gameObject()->activeSelf());
    // The back-to-start button goes away together with the settings window.
    EXPECT_FALSE(hud->backToStartButton->activeSelf());

    // Portrait: the HUD shrinks to fit and stays whole.
    SDL_SetWindowSize(Window(), 405, 720);
    // The new size reaches the game some frames after the request, so the layout is measured only
    // once the width has arrived.
    ASSERT_TRUE(Until([] { return engine::Screen::width() == 405; }, 120));
    Frames(10);
    for (engine::GameObject* piece : {hud->eggsButton.get(), hud->shopButton.get(), hud->settingsButton.get(),
                                      hud->starBar.get()}) {
        const auto corners = piece->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Half a pixel of tolerance absorbs rounding in the scaled layout. Only the left and right
        // edges are checked, as the width is what became scarce.
        EXPECT_GE(corners[0].x, -0.5f) << piece->name();
        EXPECT_LE(corners[2].x, 405.5f) << piece->name();
    }
    Shot("life_hud_portrait");
    // Back to landscape; the back key below does not depend on the size, so a window manager
    // slow to grant it does not matter.
    SDL_SetWindowSize(Window(), kWidth, kHeight);
    Until([] { return engine::Screen::width() == kWidth; }, 120);
    Frames(10);

    // The back key with nothing open leads to the start screen.
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(Until([] { return IdleOn("_StartScene"); }, 60 * 20)) << "the back key leads home";

    // The next launch keeps the volume.
    SavedData::Save();
    // The window is closed before the restart and a new one opened after it, and then the first
    // scene is loaded again. Pointers such as start and hud belong to the earlier run and must not
    // be used from here on.
    runner.reset();
    KillAndRestart();
    OpenWindow();
    engine::Engine::Current().LoadFirstScene(0);
    ASSERT_TRUE(Until([] { return IdleOn("_StartScene"); }, 60 * 20)) << "no start screen after the restart";
    // The sound manager is fetched anew, so its volume has to come from the save; only the local
    // number was carried across the restart.
    EXPECT_FLOAT_EQ(SoundManager::Instance->GetSoundVolume(), volume);
}

}  // namespace
