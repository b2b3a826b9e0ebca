/*
 * Looks at the live scene on each turn and answers with finger presses, moves and releases.
 * PlayOne plays or waits once per call: scene changes, open windows, the start screen and other
 * scenes come first, then the hatching window, the pickups and the tries listed in order. A try
 * that returns an empty string found nothing to do, and the first one with text ends the turn.
 * Touches go through hand_ and frames pass through step_, so a turn that only scrolled leaves the
 * real move to a later turn, which looks everything up again. ReadRoadProgress sums up saved data
 * and managers so that PlayUntilProgress can tell whether the road advanced.
 */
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
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "foundation/window/UserInterfaceBase.h"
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
#include "screens/StartUI.h"
#include "screens/StoryTimeBuyUI.h"
#include "screens/TutorialManager.h"
#include "screens/windows/DataFolderNotice.h"
#include "screens/windows/ParentalGate.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

namespace testsupport {
namespace {

using Stage = AnimalManager::AnimalStage;

// Drops the depth of the projected point. It needs a main camera, which InHouse has checked for by
// the time PlayOne reaches a house move.
engine::Vec2 Screen(engine::Vec3 world) {
    const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

// The scene's name alone is not enough: the house moves dereference the controller and the main
// camera, so both must exist as well.
bool InHouse() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->name() == "House" && HouseController::Instance && engine::Camera::main();
}

// Without a manager nothing counts as running. With one, any state but AnimateInDone still counts,
// even when the transition is not reported active.
bool TransitionRunning() {
    SceneTransitionManager* t = SceneTransitionManager::Instance.get();
    return t && (t->IsTransitionActive() || t->State() != TransitionState::AnimateInDone);
}

/// Whether a screen point lies well inside the view (clear of the HUD's strip at the top).
bool Inside(engine::Vec2 p) {
    // In a view of 1000 by 800 pixels a point passes with x between 80 and 920 and y between 40
    // and 680; the borders themselves fail.
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    return p.x > 0.08f * w && p.x < 0.92f * w && p.y > 0.05f * h && p.y < 0.85f * h;
}

/// A window a child would close, and its cross (none while it grows or shrinks).
struct OpenWindow {
    // Empty when no window was found. A name without a cross means that a window is in the way but
    // cannot be tapped yet, so the caller waits.
    std::string name;
    engine::GameObject* cross = nullptr;
};

/// The button called `name` among the live pieces under `root`, or null.
engine::GameObject* LiveButton(engine::GameObject* root, const std::string& name) {
    // The activity check passes over hidden pieces that share the name; the first live match wins.
    for (engine::Button* button : root->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->name() == name && button->gameObject()->activeInHierarchy()) return button->gameObject();
    return nullptr;
}

/// The front window a child can close: the parental gate over everything, then the notice that
/// saving is off, then the registry's windows. The hatching window and the price bubbles are
/// played or closed by the road's own moves, and the start screen is no window to close.
OpenWindow FindOpenWindow() {
    // The gate's cross counts only above scale 0.95. At 0.5 the gate is still returned, without a
    // cross, so that nothing behind it is tapped meanwhile.
    if (ParentalGate* gate = ParentalGate::Instance.get(); gate && gate->IsShown())
        return {"the parental gate", gate->scale > 0.95f ? LiveButton(gate->gameObject(), "Close") : nullptr};
    for (DataFolderNotice* notice : engine::FindObjectsOfType<DataFolderNotice>())
        if (notice->IsShown())
            return {"the saving notice", notice->isMoving() ? nullptr : LiveButton(notice->gameObject(), "OK")};
    UIManager* windows = UIManager::Instance.get();
    if (!windows) return {};
    // The window being drawn comes before the active one, so it is closed first when both qualify.
    for (UserInterfaceBase* window : {windows->GetActiveDrawingWindow(), windows->GetActiveWindow()}) {
        if (!window || !window->gameObject()->activeInHierarchy()) continue;
        // Skipping instead of returning lets the other candidate still be found.
        if (dynamic_cast<HatchingUI*>(window) || dynamic_cast<StartUI*>(window) || dynamic_cast<StoryTimeBuyUI*>(window))
            continue;
        // A window that is neither open nor moving is already closed and must not hold up the
        // player.
        if (!window->isOpen() && !window->isMoving()) continue;
        return {window->gameObject()->name(), window->isMoving() ? nullptr : LiveButton(window->gameObject(), "Close")};
    }
    return {};
}

// A creature without body bounds is aimed at 0.6 above its position.
engine::Vec3 BodyMiddle(GrownAnimal* grown) {
    if (auto box = grown->BodyBounds()) return box->center;
    return grown->transform()->position() + engine::Vec3{0, 0.6f, 0};
}

}  // namespace

// Corners 0 and 2 are taken as diagonal opposites, so their average is the centre: (100, 40) and
// (300, 80) give (200, 60). The piece must have a RectTransform.
engine::Vec2 ScreenMiddle(engine::GameObject* piece) {
    const auto corners = piece->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool RoadProgress::Beyond(const RoadProgress& b) const {
    // A loss in one main counter rules out progress, whatever the others gained.
    if (tutorialStage < b.tutorialStage || storiesFinished < b.storiesFinished || itemsUnlocked < b.itemsUnlocked ||
        creatureStages < b.creatureStages)
        return false;
    // No main counter has dropped at this point, so a single gain is enough.
    if (tutorialStage > b.tutorialStage || storiesFinished > b.storiesFinished || itemsUnlocked > b.itemsUnlocked ||
        creatureStages > b.creatureStages)
        return true;
    // Reached only when all four main counters are equal. Either value will do: cycles going from
    // 2 to 3 count as progress even if wealth falls from 9 to 0.
    return cycles > b.cycles || wealth > b.wealth;
}

std::string RoadProgress::Text() const {
    std::ostringstream out;
    out << "tutorial " << tutorialStage << ", stories " << storiesFinished << ", items " << itemsUnlocked
        << ", creature stages " << creatureStages << ", cycles " << cycles << ", wealth " << wealth;
    return out.str();
}

// A manager or data table that does not exist leaves its counters at zero, so this can be called
// in any scene.
RoadProgress ReadRoadProgress() {
    RoadProgress p;
    p.tutorialStage = SavedData::GetInt(TutorialManager::completedTutorialString, 0);
    if (StoryTimeManager* stories = StoryTimeManager::Instance.get())
        if (StoryTimeManagerData* data = StoryTimeManagerData::Instance())
            for (const auto& entry : data->entries())
                if (stories->IsStoryTimeFinished(entry.Key)) ++p.storiesFinished;
    // Only items marked putInBox count, and the presence of the saved key decides, not its value.
    if (HouseItemManagerData* items = HouseItemManagerData::Instance())
        for (const auto& entry : items->houseItemData())
            if (entry.Value.putInBox && SavedData::HasKey(entry.Key + "_unlocked")) ++p.itemsUnlocked;
    if (AnimalManagerData* animals = AnimalManagerData::Instance())
        for (const auto& entry : animals->animalDict()) {
            // The stages add up as numbers across all creatures. Beyond ranks this sum above
            // cycles, so a creature reaching its next stage is progress even if its cycle count
            // falls.
            p.creatureStages += static_cast<int>(AnimalManager::GetAnimalStage(entry.Key));
            p.cycles += SavedData::GetInt(std::string(Baby::GrowthCyclePrefix) + entry.Key, 0);
        }
    // Four stars and two reward units make a wealth of 10.
    if (CurrencyManager* money = CurrencyManager::Instance.get())
        p.wealth = money->GetCurrencyAmount("star") + 3 * money->GetCurrencyAmount("reward");
    return p;
}

// PlayUntil measures its limit on this unscaled clock.
double RoadPlayer::Now() const { return engine::Engine::Current().time().unscaledTime; }

namespace {

// Passes the three touches on to finger 0. It holds only a reference, so the input provider must
// outlive the player that owns this hand.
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

// The finger stays down for three frames. The last frame lets the release take effect before the
// caller looks at the result.
void RoadPlayer::Tap(engine::Vec2 at) {
    hand_->Press(at);
    step_(3);
    hand_->Release();
    step_(1);
}

// The target is a function, not a point, because a creature can walk and the view can shift while
// the finger travels.
void RoadPlayer::Drag(engine::Vec2 from, const std::function<engine::Vec3()>& to) {
    hand_->Press(from);
    // The finger holds still for four frames before it moves, so the press takes effect on the
    // thing being picked up.
    step_(4);
    constexpr int frames = 30;
    for (int i = 1; i <= frames; ++i) {
        // The path is recomputed each frame from the fixed start to where the target is now. From
        // x 100 to a target at 400, frame 15 of 30 puts the finger at 250 and frame 30 puts it on
        // the target.
        const engine::Vec2 goal = Screen(to());
        const float t = static_cast<float>(i) / frames;
        hand_->MoveTo({from.x + (goal.x - from.x) * t, from.y + (goal.y - from.y) * t});
        step_(1);
    }
    // Follows the target for ten more frames, so the release lands on a creature that kept moving.
    for (int i = 0; i < 10; ++i) {
        hand_->MoveTo(Screen(to()));
        step_(1);
    }
    hand_->Release();
    step_(3);
}

// True means the view moved and the caller should end its turn. False means the point can be used
// where it is, either well on screen or at the edge of what the view can reach.
bool RoadPlayer::ScrollToward(float worldX) {
    const engine::Vec2 p = Screen({worldX, 1.5f, 0});
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Only the horizontal place matters. In a view 1000 wide, anything between 150 and 850 is left
    // alone.
    if (p.x > 0.15f * w && p.x < 0.85f * w) return false;
    // A drag along the wall, high above the furniture: the finger moves the house with it.
    const float y = 0.8f * h;
    // One drag covers at most 0.6 of the width, which keeps the finger on screen. With a width of
    // 1000, a target at 1400 gives a drag from 800 to 200 and one at 900 a drag from 800 to 400; a
    // target on the left mirrors this, starting at 200.
    const float distance = std::min(std::fabs(p.x - 0.5f * w), 0.6f * w);
    const float start = p.x > 0.5f * w ? 0.8f * w : 0.2f * w;
    const float end = p.x > 0.5f * w ? start - distance : start + distance;
    // Kept to see afterwards whether the drag moved the camera at all.
    const float before = engine::Camera::main()->transform()->position().x;
    hand_->Press({start, y});
    step_(1);
    for (int i = 1; i <= 20; ++i) {
        hand_->MoveTo({start + (end - start) * static_cast<float>(i) / 20, y});
        step_(1);
    }
    // The finger rests before it lets go, and the view gets seven more frames before the camera is
    // measured.
    step_(2);
    hand_->Release();
    step_(7);
    // At the reachable edge the view stays: what lies there is as near as it gets.
    if (std::fabs(engine::Camera::main()->transform()->position().x - before) < 0.01f) return false;
    // Only a scroll that moved the view is noted. The cast drops the fraction, so 7.8 is noted as
    // 7.
    moves_.push_back("scroll toward x " + std::to_string(static_cast<int>(worldX)));
    return true;
}

bool RoadPlayer::JumperDoorLeadsOn() {
    if (SavedData::GetInt(TutorialManager::completedTutorialString, 0) < 5) return false;
    const Stage first = AnimalManager::GetAnimalStage(AnimalManager::FirstAnimalKey);
    if (first != Stage::Adult && first != Stage::Kid) return false;
    // The door must exist in the loaded scene, so the answer is false wherever there is no jumper
    // door, even when the saved stage and the creature qualify.
    for (DoorLoadMinigame* door : engine::FindObjectsOfType<DoorLoadMinigame>())
        if (door->minigame == Minigame::Jumper && door->minigameUnlocked() && door->CanDragFluffinOnSlot()) return true;
    return false;
}

std::string RoadPlayer::Did(std::string what) {
    moves_.push_back(what);
    return what;
}

// Turns seconds into frames at 60 per second, so 0.25 gives 15. Unlike a move, a wait is not added
// to moves_.
std::string RoadPlayer::Wait(double seconds, const char* why) {
    step_(static_cast<int>(seconds * 60 + 0.5));
    return std::string("wait: ") + why;
}

// Without a currency manager this is zero, which keeps TryStory and TryBox from trying anything.
int RoadPlayer::RewardUnits() {
    CurrencyManager* money = CurrencyManager::Instance.get();
    return money ? money->GetCurrencyAmount("reward") : 0;
}

std::string RoadPlayer::TapWorld(engine::Vec3 at, int settleFrames, std::string what) {
    // After a scroll the tap is left to a later turn, because the thing may have moved and its
    // screen point certainly has.
    if (ScrollToward(at.x)) return "scroll";
    Tap(Screen(at));
    step_(settleFrames);
    return Did(std::move(what));
}

std::string RoadPlayer::TryGrow() {
    // Babies come before kids and kids before eggs, and one tap ends the turn. A baby in story
    // time is passed over even when it is ready.
    for (Baby* baby : engine::FindObjectsOfType<Baby>())
        if (baby->readyToGrowUp() && !baby->inStoryTime)
            return TapWorld(baby->transform()->position() + engine::Vec3{0, 0.3f, 0}, 30,
                            "tap " + baby->animalKey + " (baby) to grow");
    for (Kid* kid : engine::FindObjectsOfType<Kid>())
        if (kid->readyToGrowUp() && kid->gameObject()->activeInHierarchy())
            return TapWorld(BodyMiddle(kid), 30, "tap " + kid->animalKey + " (kid) to grow");
    // An egg has no readiness test: the first one found is tapped.
    for (Egg* egg : engine::FindObjectsOfType<Egg>())
        return TapWorld(egg->transform()->position() + engine::Vec3{0, 0.4f, 0}, 50, "tap " + egg->animalKey + " (egg)");
    return {};
}

// Picks the eater first, then a bottle, and drags only when both exist. Otherwise it returns empty
// so that PlayOne goes on to the next kind of move.
std::string RoadPlayer::TryFeed() {
    HouseController* house = HouseController::Instance.get();
    const float w = static_cast<float>(engine::Screen::width());
    // Someone to feed, and a bottle to feed them with: one on the floor, else the machine's.
    std::function<engine::Vec3()> mouth;
    std::string eater;
    for (Baby* baby : engine::FindObjectsOfType<Baby>())
        if (baby->state == BabyAnimal::State::AskingForFood) {
            // Reads the position anew at each call, so Drag can follow the baby. The baby must
            // stay alive until the drag ends.
            mouth = [baby] { return baby->transform()->position() + engine::Vec3{0, 0.3f, 0}; };
            eater = baby->animalKey + " (baby)";
            break;
        }
    // Kids are considered only when no baby asks for food. One that has eaten, is ready to grow,
    // is inactive or has a hunger value of 100 or more is passed over.
    if (!mouth)
        for (Kid* kid : engine::FindObjectsOfType<Kid>())
            if (!kid->didEat && !kid->readyToGrowUp() && kid->gameObject()->activeInHierarchy() &&
                kid->GetNeedValue(ANIMAL_NEEDS::HUNGER) < 100) {
                mouth = [kid] { return BodyMiddle(kid); };
                eater = kid->animalKey + " (kid)";
                break;
            }
    if (mouth) {
        // A bottle on the floor is preferred to the machine's, but not while it falls or is being
        // dragged.
        Food* floorFood = nullptr;
        for (const auto& thing : house->foodItems)
            if (thing.object)
                if (Food* food = thing.object->GetComponent<Food>(); food && !food->falling && !food->dragging) {
                    floorFood = food;
                    break;
                }
        BabyFoodMachine* machine = house->babyFoodMachine.get();
        if (floorFood || (machine && machine->GetActiveBottleCount() > 0)) {
            const engine::Vec3 from = floorFood ? floorFood->transform()->position() + engine::Vec3{0, 0.3f, 0}
                                                : machine->transform()->position() + engine::Vec3{0, 0.9f, -0.2f};
            // The bottle must be on screen before the finger can press on it.
            if (ScrollToward(from.x)) return "scroll";
            const engine::Vec3 target = mouth();
            // Bottle and mouth are too far apart for one drag. In a view 1000 wide, 200 and 1100
            // are 900 apart, over the limit of 850, so the view turns toward the eater and the
            // turn ends without feeding.
            if (std::fabs(Screen(target).x - Screen(from).x) > 0.85f * w) {
                ScrollToward(target.x);
                return "scroll";
            }
            Drag(Screen(from), mouth);
            step_(30);
            return Did(std::string("a bottle from the ") + (floorFood ? "floor" : "machine") + " to " + eater);
        }
    }

    return {};
}

std::string RoadPlayer::TryStory() {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    // A story offered and a unit to pay it.
    if (RewardUnits() > 0 && stories) {
        // Without a hint manager each marker is null and the offered stories are passed over.
        HintManager* hints = HintManager::Instance.get();
        for (const std::string& key : stories->ActiveStoryTimes) {
            auto* marker = hints ? dynamic_cast<StorytimeHint*>(hints->GetStoryHint(key)) : nullptr;
            // The tap is aimed at the collider, so a marker that is hidden or whose collider is
            // off could not take it.
            if (!marker || !marker->IsShown() || !marker->boxCollider || !marker->boxCollider->enabled()) continue;
            return TapWorld(marker->boxCollider->bounds().center, 60, "tap the marker of " + key);
        }
    }
    return {};
}

std::string RoadPlayer::TryBox() {
    // An offered box and a unit to open it.
    if (RewardUnits() > 0)
        if (ItemManager* registry = ItemManager::Instance.get()) {
            // Gathers item boxes before egg boxes, so an egg is opened only when no item box is
            // active. One box is tapped per turn.
            std::vector<std::pair<HatchableBox*, std::string>> boxes;
            for (const auto& box : registry->activeItemBoxList)
                if (box && box->isActive()) boxes.emplace_back(box.get(), box->item ? box->item->itemTag : "an item");
            for (const auto& box : registry->activeEggBoxList)
                if (box && box->isActive()) boxes.emplace_back(box.get(), "an egg");
            for (const auto& [box, what] : boxes)
                return TapWorld(box->transform()->position() + engine::Vec3{0, 0.3f, 0}, 60, "tap the box of " + what);
        }
    return {};
}

std::string RoadPlayer::TryCloseWindow() {
    // Empty lets PlayOne go on, while a wait or a tap ends the turn, so nothing behind a window is
    // played.
    const OpenWindow open = FindOpenWindow();
    if (open.name.empty()) return {};
    if (!open.cross) return Wait(0.25, "a window moves");
    Tap(ScreenMiddle(open.cross));
    step_(30);
    return Did("tap the cross of " + open.name);
}

std::string RoadPlayer::PlayOne() {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Comes first because objects found during a scene change may be gone a few frames later.
    if (TransitionRunning()) return Wait(0.25, "a scene change");
    if (std::string closed = TryCloseWindow(); !closed.empty()) return closed;
    if (scene && scene->name() == "_StartScene") {
        // Aims at a fixed share of the screen: in a view of 1000 by 800 that is (500, 208).
        Tap({0.5f * w, 0.26f * h});
        step_(30);
        return Did("tap Play");
    }
    if (!InHouse()) {
        // In a minigame, a child who wants the house presses its home button.
        if (scene && scene->name() != "House")
            for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
                if (const std::string& name = button->gameObject()->name(); name == "HomeButton" || name == "Home") {
                    Tap(ScreenMiddle(button->gameObject()));
                    step_(30);
                    return Did("tap home in " + scene->name());
                }
        // Also reached in the house itself while its controller or camera does not exist yet, and
        // in scenes without a home button.
        return Wait(0.5, "not in the house");
    }
    HouseController* house = HouseController::Instance.get();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    if (stories && stories->isStoryTimePlaying()) return Wait(1, "a story plays");
    if (HatchingUI* window = HatchingUI::Instance.get(); window && (window->isOpen() || window->isMoving())) {
        // The window must be open and still before it is tapped; opening and closing are waited
        // out.
        if (!window->isOpen() || window->isMoving()) return Wait(0.25, "the hatching window moves");
        Tap({0.5f * w, 0.5f * h});
        step_(45);
        return Did("tap in the hatching window");
    }
    if (TouchControls::Instance && !TouchControls::Instance->touchesEnabled()) return Wait(0.25, "touches are off");

    // Pickups first: they pay what the next steps cost.
    for (CollectibleReward* pickup : collectPickups ? house->LivePickups() : std::vector<CollectibleReward*>{}) {
        // A falling pickup is left for a later turn, when it has landed.
        if (!pickup || !pickup->gameObject()->activeInHierarchy() || pickup->collected() || pickup->falling) continue;
        // One that two taps did not take lies under something; left alone it pays itself.
        if (++pickupTaps_[pickup] > 2) continue;
        const engine::Vec3 at = pickup->transform()->position();
        if (ScrollToward(at.x)) return "scroll";
        const engine::Vec2 p = Screen(at + engine::Vec3{0, 0.2f, 0});
        // A pickup near the border or under the top strip is passed over, and the next one gets
        // its chance.
        if (!Inside(p)) continue;
        Tap(p);
        // Printed after the tap, so the last number shows whether the tap took the pickup.
        if (std::getenv("ROAD_DEBUG"))
            std::printf("pickup %s at %.2f %.2f %.2f screen %.0f %.0f collected %d\n", pickup->data->key.c_str(), at.x, at.y,
                        at.z, p.x, p.y, static_cast<int>(pickup->collected()));
        return Did("tap a pickup");
    }

    // A kind left out of order is never played, and an earlier kind wins whenever it has something
    // to do.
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
    // The pop-up changes only the reported reason; both waits last a second.
    if (ItemPurchasePopUp* popUp = ItemPurchasePopUp::Instance.get(); popUp && popUp->isOpen())
        return Wait(1, "the earn-currency pop-up is open");
    return Wait(1, "nothing to do");
}

// The condition is checked before the clock, so one that already holds succeeds without a move,
// and one met by the last move succeeds even past the limit. Time is checked only between moves,
// so a long drag can run over.
bool RoadPlayer::PlayUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (!done()) {
        if (Now() >= end) return false;
        PlayOne();
    }
    return true;
}

bool RoadPlayer::PlayUntilProgress(double seconds) {
    // Read once, so gains add up over several moves. A main counter that drops below this start
    // blocks success until it recovers.
    const RoadProgress start = ReadRoadProgress();
    return PlayUntil([&] { return ReadRoadProgress().Beyond(start); }, seconds);
}

std::string RoadPlayer::MovesText(size_t last) const {
    std::string text;
    // With 50 moves and last at 40 the text starts at move 10. The comparison keeps the unsigned
    // subtraction from wrapping round when there are fewer moves.
    for (size_t i = moves_.size() > last ? moves_.size() - last : 0; i < moves_.size(); ++i) text += moves_[i] + "\n";
    return text;
}

}  // namespace testsupport
