#include "tests/support/RoadPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "creatures/Adult.h"
#include "creatures/Baby.h"
#include "creatures/Egg.h"
#include "creatures/Kid.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/physics/Collider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/touch/TouchControls.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "house/hints/HintManager.h"
#include "house/hints/StorytimeHint.h"
#include "items/boxes/EggBox.h"
#include "items/boxes/ItemBox.h"
#include "items/food/Food.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/registry/ItemManager.h"
#include "minigames/frame/DoorLoadMinigame.h"
#include "screens/HatchingUI.h"
#include "screens/ItemPurchasePopUp.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

namespace testsupport {
namespace {

using Stage = AnimalManager::AnimalStage;

engine::Vec2 Screen(engine::Vec3 world) {
    const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

bool InHouse() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->name() == "House" && HouseController::Instance && engine::Camera::main();
}

bool TransitionRunning() {
    SceneTransitionManager* t = SceneTransitionManager::Instance.get();
    return t && (t->IsTransitionActive() || t->State() != TransitionState::AnimateInDone);
}

/// Whether a screen point lies well inside the view (clear of the HUD's strip at the top).
bool Inside(engine::Vec2 p) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    return p.x > 0.08f * w && p.x < 0.92f * w && p.y > 0.05f * h && p.y < 0.85f * h;
}

engine::Vec3 BodyMiddle(GrownAnimal* grown) {
    if (auto box = grown->BodyBounds()) return box->center;
    return grown->transform()->position() + engine::Vec3{0, 0.6f, 0};
}

}  // namespace

bool RoadProgress::Beyond(const RoadProgress& b) const {
    if (tutorialStage < b.tutorialStage || storiesFinished < b.storiesFinished || itemsUnlocked < b.itemsUnlocked ||
        creatureStages < b.creatureStages)
        return false;
    if (tutorialStage > b.tutorialStage || storiesFinished > b.storiesFinished || itemsUnlocked > b.itemsUnlocked ||
        creatureStages > b.creatureStages)
        return true;
    return cycles > b.cycles || wealth > b.wealth;
}

std::string RoadProgress::Text() const {
    std::ostringstream out;
    out << "tutorial " << tutorialStage << ", stories " << storiesFinished << ", items " << itemsUnlocked
        << ", creature stages " << creatureStages << ", cycles " << cycles << ", wealth " << wealth;
    return out.str();
}

RoadProgress ReadRoadProgress() {
    RoadProgress p;
    p.tutorialStage = SavedData::GetInt(TutorialManager::completedTutorialString, 0);
    if (StoryTimeManager* stories = StoryTimeManager::Instance.get())
        if (StoryTimeManagerData* data = StoryTimeManagerData::Instance())
            for (const auto& entry : data->entries())
                if (stories->IsStoryTimeFinished(entry.Key)) ++p.storiesFinished;
    if (HouseItemManagerData* items = HouseItemManagerData::Instance())
        for (const auto& entry : items->houseItemData())
            if (entry.Value.putInBox && SavedData::HasKey(entry.Key + "_unlocked")) ++p.itemsUnlocked;
    if (AnimalManagerData* animals = AnimalManagerData::Instance())
        for (const auto& entry : animals->animalDict()) {
            p.creatureStages += static_cast<int>(AnimalManager::GetAnimalStage(entry.Key));
            p.cycles += SavedData::GetInt(std::string(Baby::GrowthCyclePrefix) + entry.Key, 0);
        }
    if (CurrencyManager* money = CurrencyManager::Instance.get())
        p.wealth = money->GetCurrencyAmount("star") + 3 * money->GetCurrencyAmount("reward");
    return p;
}

double RoadPlayer::Now() const { return engine::Engine::Current().time().unscaledTime; }

namespace {

class ScriptedHand : public RoadHand {
public:
    explicit ScriptedHand(engine::ScriptedInputProvider& input) : input_(input) {}
    void Press(engine::Vec2 at) override { input_.Finger(0).Press(at); }
    void MoveTo(engine::Vec2 at) override { input_.Finger(0).MoveTo(at); }
    void Release() override { input_.Finger(0).Release(); }

private:
    engine::ScriptedInputProvider& input_;
};

}  // namespace

RoadPlayer::RoadPlayer(engine::ScriptedInputProvider& input, Step step)
    : hand_(std::make_shared<ScriptedHand>(input)), step_(std::move(step)) {}

void RoadPlayer::Tap(engine::Vec2 at) {
    hand_->Press(at);
    step_(3);
    hand_->Release();
    step_(1);
}

void RoadPlayer::Drag(engine::Vec2 from, const std::function<engine::Vec3()>& to) {
    hand_->Press(from);
    step_(4);
    constexpr int frames = 30;
    for (int i = 1; i <= frames; ++i) {
        const engine::Vec2 goal = Screen(to());
        const float t = static_cast<float>(i) / frames;
        hand_->MoveTo({from.x + (goal.x - from.x) * t, from.y + (goal.y - from.y) * t});
        step_(1);
    }
    for (int i = 0; i < 10; ++i) {
        hand_->MoveTo(Screen(to()));
        step_(1);
    }
    hand_->Release();
    step_(3);
}

bool RoadPlayer::ScrollToward(float worldX) {
    const engine::Vec2 p = Screen({worldX, 1.5f, 0});
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (p.x > 0.15f * w && p.x < 0.85f * w) return false;
    // A drag along the wall, high above the furniture: the finger moves the house with it.
    const float y = 0.8f * h;
    const float distance = std::min(std::fabs(p.x - 0.5f * w), 0.6f * w);
    const float start = p.x > 0.5f * w ? 0.8f * w : 0.2f * w;
    const float end = p.x > 0.5f * w ? start - distance : start + distance;
    const float before = engine::Camera::main()->transform()->position().x;
    hand_->Press({start, y});
    step_(1);
    for (int i = 1; i <= 20; ++i) {
        hand_->MoveTo({start + (end - start) * static_cast<float>(i) / 20, y});
        step_(1);
    }
    step_(2);
    hand_->Release();
    step_(7);
    // At the reachable edge the view stays: what lies there is as near as it gets.
    if (std::fabs(engine::Camera::main()->transform()->position().x - before) < 0.01f) return false;
    moves_.push_back("scroll toward x " + std::to_string(static_cast<int>(worldX)));
    return true;
}

bool RoadPlayer::JumperDoorLeadsOn() {
    if (SavedData::GetInt(TutorialManager::completedTutorialString, 0) < 5) return false;
    const Stage first = AnimalManager::GetAnimalStage(AnimalManager::FirstAnimalKey);
    if (first != Stage::Adult && first != Stage::Kid) return false;
    for (DoorLoadMinigame* door : engine::FindObjectsOfType<DoorLoadMinigame>())
        if (door->minigame == Minigame::Jumper && door->minigameUnlocked() && door->CanDragFluffinOnSlot()) return true;
    return false;
}

std::string RoadPlayer::TryGrow() {
    HouseController* house = HouseController::Instance.get();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    CurrencyManager* money = CurrencyManager::Instance.get();
    const float w = static_cast<float>(engine::Screen::width());
    std::vector<Baby*> babies = engine::FindObjectsOfType<Baby>();
    std::vector<Kid*> kids = engine::FindObjectsOfType<Kid>();
    (void)house; (void)stories; (void)money; (void)w; (void)babies; (void)kids;
    auto did = [this](std::string what) {
        moves_.push_back(what);
        return what;
    };
    // Creatures: grow who offers it, feed who is hungry.
    for (Baby* baby : babies)
        if (baby->readyToGrowUp() && !baby->inStoryTime) {
            const std::string key = baby->animalKey;  // the baby goes when it grows
            Tap(Screen(baby->transform()->position() + engine::Vec3{0, 0.3f, 0}));
            step_(30);
            return did("tap " + key + " (baby) to grow");
        }
    for (Kid* kid : kids)
        if (kid->readyToGrowUp() && kid->gameObject()->activeInHierarchy()) {
            const engine::Vec3 at = BodyMiddle(kid);
            if (ScrollToward(at.x)) return "scroll";
            const std::string key = kid->animalKey;
            Tap(Screen(at));
            step_(30);
            return did("tap " + key + " (kid) to grow");
        }
    for (Egg* egg : engine::FindObjectsOfType<Egg>()) {
        const engine::Vec3 at = egg->transform()->position() + engine::Vec3{0, 0.4f, 0};
        if (ScrollToward(at.x)) return "scroll";
        const std::string key = egg->animalKey;
        Tap(Screen(at));
        step_(50);
        return did("tap " + key + " (egg)");
    }
    return {};
}

std::string RoadPlayer::TryFeed() {
    HouseController* house = HouseController::Instance.get();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    CurrencyManager* money = CurrencyManager::Instance.get();
    const float w = static_cast<float>(engine::Screen::width());
    std::vector<Baby*> babies = engine::FindObjectsOfType<Baby>();
    std::vector<Kid*> kids = engine::FindObjectsOfType<Kid>();
    (void)house; (void)stories; (void)money; (void)w; (void)babies; (void)kids;
    auto did = [this](std::string what) {
        moves_.push_back(what);
        return what;
    };
    // Someone to feed, and a bottle to feed them with: one on the floor, else the machine's.
    std::function<engine::Vec3()> mouth;
    std::string eater;
    for (Baby* baby : babies)
        if (baby->state == BabyAnimal::State::AskingForFood) {
            mouth = [baby] { return baby->transform()->position() + engine::Vec3{0, 0.3f, 0}; };
            eater = baby->animalKey + " (baby)";
            break;
        }
    if (!mouth)
        for (Kid* kid : kids)
            if (!kid->didEat && !kid->readyToGrowUp() && kid->gameObject()->activeInHierarchy() &&
                kid->GetNeedValue(ANIMAL_NEEDS::HUNGER) < 100) {
                mouth = [kid] { return BodyMiddle(kid); };
                eater = kid->animalKey + " (kid)";
                break;
            }
    if (mouth) {
        Food* floorFood = nullptr;
        for (const auto& thing : house->foodItems)
            if (thing.object)
                if (Food* food = thing.object->GetComponent<Food>(); food && !food->falling && !food->dragging) {
                    floorFood = food;
                    break;
                }
        BabyFoodMachine* machine = house->babyFoodMachine.get();
        engine::Vec3 from;
        if (floorFood) from = floorFood->transform()->position() + engine::Vec3{0, 0.3f, 0};
        else if (machine && machine->GetActiveBottleCount() > 0)
            from = machine->transform()->position() + engine::Vec3{0, 0.9f, -0.2f};
        else
            from = {};
        if (floorFood || (machine && machine->GetActiveBottleCount() > 0)) {
            if (ScrollToward(from.x)) return "scroll";
            const engine::Vec3 target = mouth();
            if (std::fabs(Screen(target).x - Screen(from).x) > 0.85f * w) {
                ScrollToward(target.x);
                return "scroll";
            }
            Drag(Screen(from), mouth);
            step_(30);
            return did(std::string("a bottle from the ") + (floorFood ? "floor" : "machine") + " to " + eater);
        }
    }

    return {};
}

std::string RoadPlayer::TryStory() {
    HouseController* house = HouseController::Instance.get();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    CurrencyManager* money = CurrencyManager::Instance.get();
    const float w = static_cast<float>(engine::Screen::width());
    std::vector<Baby*> babies = engine::FindObjectsOfType<Baby>();
    std::vector<Kid*> kids = engine::FindObjectsOfType<Kid>();
    (void)house; (void)stories; (void)money; (void)w; (void)babies; (void)kids;
    auto did = [this](std::string what) {
        moves_.push_back(what);
        return what;
    };
    const int units = money ? money->GetCurrencyAmount("reward") : 0;
    // A story offered and a unit to pay it.
    if (units > 0 && stories) {
        HintManager* hints = HintManager::Instance.get();
        for (const std::string& key : stories->ActiveStoryTimes) {
            auto* marker = hints ? dynamic_cast<StorytimeHint*>(hints->GetStoryHint(key)) : nullptr;
            if (!marker || !marker->IsShown() || !marker->boxCollider || !marker->boxCollider->enabled()) continue;
            const engine::Vec3 at = marker->boxCollider->bounds().center;
            if (ScrollToward(at.x)) return "scroll";
            Tap(Screen(at));
            step_(60);
            return did("tap the marker of " + key);
        }
    }
    return {};
}

std::string RoadPlayer::TryBox() {
    HouseController* house = HouseController::Instance.get();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    CurrencyManager* money = CurrencyManager::Instance.get();
    const float w = static_cast<float>(engine::Screen::width());
    std::vector<Baby*> babies = engine::FindObjectsOfType<Baby>();
    std::vector<Kid*> kids = engine::FindObjectsOfType<Kid>();
    (void)house; (void)stories; (void)money; (void)w; (void)babies; (void)kids;
    auto did = [this](std::string what) {
        moves_.push_back(what);
        return what;
    };
    const int units = money ? money->GetCurrencyAmount("reward") : 0;
    // An offered box and a unit to open it.
    if (units > 0)
        if (ItemManager* registry = ItemManager::Instance.get()) {
            std::vector<std::pair<HatchableBox*, std::string>> boxes;
            for (const auto& box : registry->activeItemBoxList)
                if (box && box->isActive()) boxes.emplace_back(box.get(), box->item ? box->item->itemTag : "an item");
            for (const auto& box : registry->activeEggBoxList)
                if (box && box->isActive()) boxes.emplace_back(box.get(), "an egg");
            for (const auto& [box, what] : boxes) {
                const engine::Vec3 at = box->transform()->position() + engine::Vec3{0, 0.3f, 0};
                if (ScrollToward(at.x)) return "scroll";
                Tap(Screen(at));
                step_(60);
                return did("tap the box of " + what);
            }
        }
    return {};
}

std::string RoadPlayer::PlayOne() {
    auto did = [this](std::string what) {
        moves_.push_back(what);
        return what;
    };
    auto wait = [this](double seconds, const char* why) {
        step_(static_cast<int>(seconds * 60 + 0.5));
        return std::string("wait: ") + why;
    };
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (TransitionRunning()) return wait(0.25, "a scene change");
    if (scene && scene->name() == "_StartScene") {
        Tap({0.5f * w, 0.26f * h});
        step_(30);
        return did("tap Play");
    }
    if (!InHouse()) return wait(0.5, "not in the house");
    HouseController* house = HouseController::Instance.get();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    if (stories && stories->isStoryTimePlaying()) return wait(1, "a story plays");
    if (HatchingUI* window = HatchingUI::Instance.get(); window && (window->isOpen() || window->isMoving())) {
        if (!window->isOpen() || window->isMoving()) return wait(0.25, "the hatching window moves");
        Tap({0.5f * w, 0.5f * h});
        step_(45);
        return did("tap in the hatching window");
    }
    if (TouchControls::Instance && !TouchControls::Instance->touchesEnabled()) return wait(0.25, "touches are off");

    // Pickups first: they pay what the next steps cost.
    for (CollectibleReward* pickup : collectPickups ? house->LivePickups() : std::vector<CollectibleReward*>{}) {
        if (!pickup || !pickup->gameObject()->activeInHierarchy() || pickup->collected() || pickup->falling) continue;
        // One that two taps did not take lies under something; left alone it pays itself.
        if (++pickupTaps_[pickup] > 2) continue;
        const engine::Vec3 at = pickup->transform()->position();
        if (ScrollToward(at.x)) return "scroll";
        const engine::Vec2 p = Screen(at + engine::Vec3{0, 0.2f, 0});
        if (!Inside(p)) continue;
        Tap(p);
        if (std::getenv("ROAD_DEBUG"))
            std::printf("pickup %s at %.2f %.2f %.2f screen %.0f %.0f collected %d\n", pickup->data->key.c_str(), at.x, at.y,
                        at.z, p.x, p.y, static_cast<int>(pickup->collected()));
        return did("tap a pickup");
    }

    for (Move move : order) {
        std::string what;
        switch (move) {
            case Move::Grow: what = TryGrow(); break;
            case Move::Feed: what = TryFeed(); break;
            case Move::Story: what = TryStory(); break;
            case Move::Box: what = TryBox(); break;
        }
        if (!what.empty()) return what;
    }
    if (ItemPurchasePopUp* popUp = ItemPurchasePopUp::Instance.get(); popUp && popUp->isOpen())
        return wait(1, "the earn-currency pop-up is open");
    return wait(1, "nothing to do");
}

bool RoadPlayer::PlayUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (!done()) {
        if (Now() >= end) return false;
        PlayOne();
    }
    return true;
}

bool RoadPlayer::PlayUntilProgress(double seconds) {
    const RoadProgress start = ReadRoadProgress();
    return PlayUntil([&] { return ReadRoadProgress().Beyond(start); }, seconds);
}

std::string RoadPlayer::MovesText(size_t last) const {
    std::string text;
    for (size_t i = moves_.size() > last ? moves_.size() - last : 0; i < moves_.size(); ++i) text += moves_[i] + "\n";
    return text;
}

}  // namespace testsupport
