#include <algorithm>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "creatures/Baby.h"
#include "creatures/Egg.h"
#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/currency/CurrencyManager.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "creatures/registry/AnimalManager.h"
#include "items/machines/BabyFoodMachine.h"
#include "platform/codec/Png.h"
#include "screens/HatchingUI.h"
#include "tests/desktop/MouseEvents.h"
#include "tests/desktop/XvfbEnvironment.h"
#include "tests/support/ScenarioTest.h"

namespace {

// A fresh install played in a real window on a private X server with the mouse only (finger 0):
// the start screen, the house, the hatch and the first feed.
class FirstPlayWindow : public testsupport::ScenarioTest {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override {
        ASSERT_TRUE(xvfb.running()) << xvfb.error();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        desktop::DesktopSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        settings.softwareRenderer = true;
        runner = desktop::DesktopRunner::Open(settings);
        ASSERT_TRUE(runner) << "no window";
        runner->Attach(false);
    }
    void TearDown() override { runner.reset(); }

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
    static bool IdleOn(const char* name) {
        auto* scene = engine::SceneManager::GetActiveScene();
        auto* cover = SceneTransitionManager::Instance.get();
        return scene && scene->name() == name && cover && !cover->IsTransitionActive();
    }
    static void Mouse(Uint32 type, int x, int y) { desktoptest::PushMouse(type, x, y); }
    void Click(SDL_Point at) {
        Mouse(SDL_MOUSEMOTION, at.x, at.y);
        Frames(1);
        Mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
        Frames(2);
        Mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
        Frames(1);
    }
    // The window pixel (from the top) of a world point as the camera shows it now.
    static SDL_Point OnWindow(engine::Vec3 world) {
        const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(screen.x), kHeight - static_cast<int>(screen.y)};
    }
    // Presses at `from`, moves towards wherever `to()` shows over `frames` frames, keeps over it
    // while the camera settles behind the dragged object (`held()` runs then), and lets go.
    void Drag(SDL_Point from, const std::function<SDL_Point()>& to, int frames, const std::function<void()>& held = nullptr) {
        Mouse(SDL_MOUSEMOTION, from.x, from.y);
        Frames(1);
        Mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            const SDL_Point goal = to();
            Mouse(SDL_MOUSEMOTION, from.x + (goal.x - from.x) * i / frames, from.y + (goal.y - from.y) * i / frames);
            Frames(1);
        }
        for (int i = 0; i < 10; ++i) {
            const SDL_Point goal = to();
            Mouse(SDL_MOUSEMOTION, goal.x, goal.y);
            Frames(1);
        }
        if (held) held();
        const SDL_Point goal = to();
        Mouse(SDL_MOUSEBUTTONUP, goal.x, goal.y);
        Frames(3);
    }
    void Shot(const std::string& name) {
        runner->Draw();
        std::error_code ec;
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        const auto dir = folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path() / "fluffins-screens";
        std::filesystem::create_directories(dir, ec);
        EXPECT_TRUE(runner->SaveScreenshot((dir / (name + ".png")).string()));
        runner->Show();
    }

    desktoptest::XvfbServer& xvfb = desktoptest::SharedXvfb();
    std::unique_ptr<desktop::DesktopRunner> runner;
};

TEST_F(FirstPlayWindow, TheMouseHatchesTheEggAndFeedsTheBabyABottleFromTheMachine) {
    engine::Engine::Current().LoadFirstScene(0);
    ASSERT_TRUE(Until([] { return IdleOn("_StartScene"); }, 60 * 20)) << "no start screen";
    Frames(180);
    Shot("firstplay_1_start");
    // Play, the round button under the title.
    Click({kWidth / 2, kHeight - kHeight * 280 / 1080});
    ASSERT_TRUE(Until([] { return IdleOn("House"); }, 60 * 30)) << "Play did not open the house";
    Frames(60);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    HatchingUI* window = HatchingUI::Instance.get();
    ASSERT_TRUE(window && window->isOpen()) << "the intro's hatching window";
    Egg* egg = house->GetAnimalObject("cat") ? house->GetAnimalObject("cat")->GetComponent<Egg>() : nullptr;
    ASSERT_NE(egg, nullptr);
    Shot("firstplay_2_egg");

    // A click inside the crack lock cracks nothing; five spaced clicks hatch the cat.
    const SDL_Point middle{kWidth / 2, kHeight / 2};
    Click(middle);
    Frames(6);
    Click(middle);
    EXPECT_EQ(egg->crackLevel, 1);
    Frames(48);
    for (int i = 0; i < 3; ++i) {
        Click(middle);
        Frames(48);
    }
    EXPECT_EQ(egg->crackLevel, 4);
    Shot("firstplay_3_cracked");
    Click(middle);
    ASSERT_TRUE(Until([&] { return !window->isOpen(); }, 60 * 10)) << "the hatching window stays open";

    Baby* baby = house->GetAnimalObject("cat") ? house->GetAnimalObject("cat")->GetComponent<Baby>() : nullptr;
    ASSERT_NE(baby, nullptr) << "no baby hatched";
    ASSERT_TRUE(Until([&] { return baby->state == BabyAnimal::State::AskingForFood; }, 60 * 20)) << "not hungry";
    // The backdrop has faded out and the house shows, but the window's close still runs: a child
    // reaches for the bottles now.
    ASSERT_TRUE(Until([&] { return window->backgroundImage->color().a <= 0; }, 60 * 3)) << "the backdrop stays";
    ASSERT_TRUE(window->gameObject()->activeSelf()) << "the close has already ended";
    Shot("firstplay_4_hungry");

    BabyFoodMachine* machine = house->babyFoodMachine.get();
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->GetActiveBottleCount(), 3);
    const SDL_Point shelf = OnWindow(machine->transform()->position() + engine::Vec3{0, 0.9f, -0.2f});
    // The bottle is carried across the room under the pointer; the view stays put and the bottle
    // is drawn over the baby.
    const float viewX = engine::Camera::main()->transform()->position().x;
    Drag(shelf, [&] { return OnWindow(baby->transform()->position() + engine::Vec3{0, 0.3f, 0}); }, 40,
         [&] { Shot("firstplay_4b_carried"); });
    EXPECT_FLOAT_EQ(engine::Camera::main()->transform()->position().x, viewX) << "the house slid under the bottle";
    EXPECT_EQ(machine->GetActiveBottleCount(), 2) << "no bottle came out";
    EXPECT_EQ(baby->state, BabyAnimal::State::Eating);
    EXPECT_FALSE(log.HasContaining("same fingerId")) << log.Dump();
    Frames(20);
    Shot("firstplay_5_eating");

    // The hatch's three stars lie on the floor; a click on each pays it, the bar fills and makes
    // a reward unit, and the slot beside the bar shows the reward's icon.
    auto landed = [&] {
        const auto stars = house->LivePickups();
        return stars.size() == 3 && std::none_of(stars.begin(), stars.end(), [](auto* s) { return !s->countTime || s->falling; });
    };
    ASSERT_TRUE(Until(landed, 60 * 10)) << "the hatch's stars are not on the floor";
    Shot("firstplay_5b_stars");
    for (CollectibleReward* star : house->LivePickups()) {
        Click(OnWindow(star->transform()->position()));
        Frames(20);
    }
    EXPECT_TRUE(house->LivePickups().empty()) << "a clicked star stays";
    CurrencyManager* money = CurrencyManager::Instance.get();
    ASSERT_NE(money, nullptr);
    ASSERT_TRUE(Until([&] { return money->GetCurrencyAmount("reward") == 1; }, 60 * 4)) << "the bar made no unit";
    EXPECT_EQ(money->GetCurrencyAmount("star"), 0);
    Frames(20);
    Shot("firstplay_5c_reward");

    // The cat needs no sleep before it may grow: fed, it shows its grow bubble.
    ASSERT_TRUE(Until([&] { return baby->readyToGrowUp(); }, 60 * 20)) << "not ready to grow";
    EXPECT_EQ(baby->GetNeedValue(ANIMAL_NEEDS::HUNGER), 100);
    Frames(30);
    Shot("firstplay_6_fed");

    // Its grow bubble answers a click on the baby: it grows into a kid.
    Click(OnWindow(baby->transform()->position() + engine::Vec3{0, 0.3f, 0}));
    ASSERT_TRUE(Until([] { return AnimalManager::GetAnimalStage("cat") == AnimalManager::AnimalStage::Kid; }, 60 * 5))
        << "the click did not grow the baby";
    Frames(90);
    Shot("firstplay_7_grown");
}

}  // namespace
