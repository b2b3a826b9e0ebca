/*
 * Turns what the running program does into ScenarioSession log lines, in one of two ways. Parts
 * that offer events are subscribed to, with the removal queued for the session's end; parts that
 * offer none are polled by a hook after every frame, which keeps the last seen state in a shared
 * struct and logs only when it differs. The handlers and hooks hold the session by reference, so
 * they must not outlive it. ScenarioTest compares the texts built here literally with the
 * committed logs, so rewording one changes the result of the scenarios that log it.
 */
#include <map>
#include <memory>
#include <string>

#include "tests/support/ScenarioSession.h"
#include "engine/core/Event.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/scene/Loader.h"
#include "foundation/scene/ProgressBar.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/window/UIManager.h"
#include "foundation/window/UserInterfaceBase.h"
#include "creatures/Adult.h"
#include "creatures/Baby.h"
#include "creatures/Kid.h"
#include "items/framework/ItemBase.h"
#include "creatures/Egg.h"
#include "creatures/registry/AnimalManager.h"
#include "house/HouseController.h"
#include "minigames/jumper/JumperGameManager.h"
#include "minigames/racing/RacingGameManager.h"
#include "items/fridge/Fridge.h"
#include "items/machines/BabyFoodMachine.h"
#include "screens/HatchingUI.h"
#include "screens/TutorialManager.h"

// The sources of scenario log lines. Each connects one part of the game to the session; a later
// part of the game adds its own function here and a call in AddScenarioSources.

namespace testsupport {
namespace {

const char* ModeName(engine::LoadSceneMode mode) { return mode == engine::LoadSceneMode::Single ? "single" : "additive"; }

// The returned words are part of the expected logs, so renaming one means accepting new logs. A
// value outside the four states reads as "?".
const char* StateName(TransitionState state) {
    switch (state) {
        case TransitionState::AnimateInStart: return "AnimateInStart";
        case TransitionState::AnimateInDone: return "AnimateInDone";
        case TransitionState::AnimateOutStart: return "AnimateOutStart";
        case TransitionState::AnimateOutDone: return "AnimateOutDone";
    }
    return "?";
}

// Adds a handler to a static event for the session's life.
template <class... Args, class Handler>
void Listen(ScenarioSession& session, engine::Event<Args...>& event, Handler handler) {
    // The handler is wrapped in a std::function of the event's exact argument types, so a lambda
    // may take its arguments by value or by reference.
    auto token = event.Add(std::function<void(Args...)>(std::move(handler)));
    // The event is captured by reference and must outlive the session, as static events do.
    // Without this removal the event would go on calling a handler whose session is gone.
    session.OnEnd([&event, token] { event.Remove(token); });
}

void Scenes(ScenarioSession& session) {
    Listen(session, engine::SceneManager::sceneLoaded, [&session](engine::Scene* scene, engine::LoadSceneMode mode) {
        session.Log("scene", "loaded " + scene->name() + " (" + ModeName(mode) + ")");
    });
    Listen(session, engine::SceneManager::sceneUnloaded,
           [&session](engine::Scene* scene) { session.Log("scene", "unloaded " + scene->name()); });
}

// The transition manager is made by the intro scene: its events are followed from the moment it
// exists (before its own scene-loaded handler runs, so nothing of the first scene is missed).
void Transition(ScenarioSession& session) {
    // The three tokens belong to the manager stored beside them and mean nothing to another one.
    struct Followed {
        engine::Ref<SceneTransitionManager> manager;
        int tokens[3] = {0, 0, 0};
    };
    // Shared, because the scene-loaded handler, the frame hook and the cleanup each hold a copy of
    // the pointer and must see the same manager and tokens.
    auto followed = std::make_shared<Followed>();
    auto follow = [&session, followed] {
        SceneTransitionManager* t = SceneTransitionManager::Instance.get();
        // Makes repeated calls harmless: nothing happens while there is no manager or while the
        // current one is already followed. A different instance is subscribed to afresh.
        if (!t || followed->manager.get() == t) return;
        followed->manager = t;
        followed->tokens[0] = t->OnSceneTransitionStateChanged.Add(
            t, [&session](TransitionState state) { session.Log("transition", StateName(state)); });
        followed->tokens[1] = t->OnSceneBlackOut.Add(
            t, [&session](const std::string& scene) { session.Log("transition", "black-out " + scene); });
        followed->tokens[2] = t->OnSceneLoadedEvent.Add(
            t, [&session](const std::string& scene) { session.Log("transition", "scene-loaded " + scene); });
    };
    Listen(session, engine::SceneManager::sceneLoaded, [follow](engine::Scene*, engine::LoadSceneMode) { follow(); });
    // Catches a manager that comes into being without a scene load after it.
    session.EveryFrame(follow);
    session.OnEnd([followed] {
        // These events are members of the manager, not statics, so there is something to
        // disconnect from only while it still exists.
        if (SceneTransitionManager* t = followed->manager.get()) {
            t->OnSceneTransitionStateChanged.Remove(followed->tokens[0]);
            t->OnSceneBlackOut.Remove(followed->tokens[1]);
            t->OnSceneLoadedEvent.Remove(followed->tokens[2]);
        }
    });
}

// The window registry has no events: the active window is compared after every frame.
void Windows(ScenarioSession& session) {
    // Starts empty, which also stands for "no window", so nothing is logged until a first window
    // is active. A window "Shop" that opens and later closes gives "active Shop", then "none
    // active"; one that opens and closes within a single frame leaves no line.
    auto shown = std::make_shared<std::string>();
    session.EveryFrame([&session, shown] {
        UIManager* windows = UIManager::Instance.get();
        UserInterfaceBase* active = windows ? windows->GetActiveWindow() : nullptr;
        std::string name = active ? active->gameObject()->name() : std::string();
        if (name == *shown) return;
        *shown = name;
        session.Log("window", name.empty() ? "none active" : "active " + name);
    });
}

// The intro's loader, compared after every frame while it exists.
void IntroLoader(ScenarioSession& session) {
    // The three flags are set once and not cleared, so each of their lines appears at most once a
    // session, even if another loader is found later.
    struct Seen {
        engine::Ref<Loader> loader;
        std::string animation;
        bool barShown = false, barDone = false, activationAllowed = false;
    };
    auto seen = std::make_shared<Seen>();
    session.EveryFrame([&session, seen] {
        // The search is repeated each frame until a loader turns up, and again once the remembered
        // one is gone.
        if (!seen->loader) {
            seen->loader = engine::FindObjectOfType<Loader>();
            if (!seen->loader) return;
        }
        Loader& loader = *seen->loader;
        std::string animation = loader.spine_animation ? loader.spine_animation->AnimationName() : "";
        // The assignment inside the call stores the new name and yields it for the line, so the
        // state and the log cannot drift apart.
        if (animation != seen->animation) session.Log("loader", "animation " + (seen->animation = animation));
        if (!seen->barShown && loader.progressBarHolder && loader.progressBarHolder->activeSelf()) {
            seen->barShown = true;
            session.Log("loader", "progress bar shown");
        }
        if (!seen->barDone && loader.scene_loaded) {
            seen->barDone = true;
            // The label is read in the frame where the load is first seen as done, so the line
            // holds the text shown at that moment, or "?" when the bar or its label is missing.
            engine::Text* label = loader.progressBar ? loader.progressBar->m_fillText.get() : nullptr;
            session.Log("loader", "progress bar done at " + (label ? label->text() : std::string("?")));
        }
        // The operation is tested first because the loader may not have started one yet.
        if (!seen->activationAllowed && loader.asyncOperation && loader.asyncOperation->allowSceneActivation) {
            seen->activationAllowed = true;
            session.Log("loader", "scene activation allowed");
        }
    });
}

void Currencies(ScenarioSession& session) {
    Listen(session, CurrencyManager::OnCurrencyUpdated, [&session](std::string key, int amount) {
        session.Log("currency", key + " = " + std::to_string(amount));
    });
}

// Keys only: values such as play times and ids differ from run to run of the real clock.
void SavedKeys(ScenarioSession& session) {
    Listen(session, SavedData::OnValueStored,
           [&session](const std::string& key, const std::string&) { session.Log("saved", key); });
}

// As with StateName, these words end up in the expected logs, here through GrownState.
const char* BodyStateName(GrownAnimal::ANIMAL_BODY_STATE state) {
    using S = GrownAnimal::ANIMAL_BODY_STATE;
    switch (state) {
        case S::None: return "None";
        case S::Idle: return "Idle";
        case S::Moving: return "Moving";
        case S::Eating: return "Eating";
        case S::Jumping: return "Jumping";
        case S::Falling: return "Falling";
        case S::Sleeping: return "Sleeping";
        case S::Dragging: return "Dragging";
        case S::Animating: return "Animating";
        case S::Communicating: return "Communicating";
    }
    return "?";
}

// A kid or adult as a reader follows it: its body state, the item it is busy with, and (for a
// kid) its offer to grow.
std::string GrownState(GrownAnimal& grown) {
    // Builds one string whose every change becomes a log line in House, for example "kid Eating at
    // Fridge ready to grow". Adding a part that changes each frame would flood the log.
    std::string text = grown.IsAdult() ? "adult " : "kid ";
    text += BodyStateName(grown.bodyState());
    if (const CreatureItem* item = grown.interactingItem.get()) text += " at " + item->gameObject()->name();
    // The cast yields null for a creature that is not a Kid, which leaves the growth offer out.
    if (auto* kid = dynamic_cast<Kid*>(&grown); kid && kid->readyToGrowUp()) text += " ready to grow";
    return text;
}

const char* BabyStateName(BabyAnimal::State state) {
    switch (state) {
        case BabyAnimal::State::Idle: return "Idle";
        case BabyAnimal::State::Sleeping: return "Sleeping";
        case BabyAnimal::State::Eating: return "Eating";
        case BabyAnimal::State::AskingForFood: return "AskingForFood";
    }
    return "?";
}

// The house: creature stages and the tutorial by their events; the hatching window, eggs,
// babies, the milk machine's bottles and the fridge's wheel compared after every frame.
void House(ScenarioSession& session) {
    Listen(session, AnimalManager::OnAnimalStateChanged, [&session](const std::string& key, AnimalManager::AnimalStage stage) {
        session.Log("creature", key + " " + AnimalManager::StageName(stage));
    });
    Listen(session, TutorialManager::OnTutorialProgress, [&session](TutorialManager::TutorialStageProgress stage) {
        // Logged as a number, so inserting or reordering enum values changes the expected logs.
        session.Log("tutorial", "stage " + std::to_string(static_cast<int>(stage)));
    });
    // In the two counters -1 means "not seen yet", which differs from every real value, so the
    // first look at a window or machine is logged. The map holds the last text of each creature by
    // its key.
    struct Seen {
        int window = -1, bottles = -1;
        bool fridgeWheel = false;
        std::map<std::string, std::string> creatures;
    };
    auto seen = std::make_shared<Seen>();
    session.EveryFrame([&session, seen] {
        HatchingUI* window = HatchingUI::Instance.get();
        const int open = window && window->isOpen() ? 1 : 0;
        // A window that is closed when first seen still logs "closed", since 0 differs from -1.
        // After that only a switch between 0 and 1 logs.
        if (window && open != seen->window) session.Log("hatching", open ? "open " + window->animalKey : "closed");
        // Falling back to -1 when the window is gone makes the next one report its state again.
        seen->window = window ? open : -1;
        HouseController* house = HouseController::Instance.get();
        // Outside the house the creatures and bottles are forgotten, so coming back logs them all
        // anew. The wheel's last state is kept, so it logs on return only if it differs.
        if (!house) {
            seen->creatures.clear();
            seen->bottles = -1;
            return;
        }
        // The wheel starts as still, so a fridge first seen with a still wheel logs nothing.
        if (auto* fridge = engine::FindObjectOfType<Fridge>(); fridge && fridge->wheelTurning() != seen->fridgeWheel) {
            seen->fridgeWheel = fridge->wheelTurning();
            session.Log("fridge", seen->fridgeWheel ? "wheel turning" : "wheel still");
        }
        // The count is logged when the machine is first seen, even when it is 0, because the
        // remembered value is -1 then.
        if (house->babyFoodMachine && house->babyFoodMachine->GetActiveBottleCount() != seen->bottles) {
            seen->bottles = house->babyFoodMachine->GetActiveBottleCount();
            session.Log("machine", "bottles " + std::to_string(seen->bottles));
        }
        for (const auto& [key, object] : house->animalObjects) {
            std::string now;
            // The text stays empty when the object is gone or has none of the three components.
            // The first component found decides, in the order egg, baby, grown.
            if (engine::GameObject* creature = object.get()) {
                if (auto* egg = creature->GetComponent<Egg>())
                    now = "egg crack " + std::to_string(egg->crackLevel);
                else if (auto* baby = creature->GetComponent<Baby>())
                    now = std::string("baby ") + BabyStateName(baby->state) + (baby->readyToGrowUp() ? " ready to grow" : "");
                else if (auto* grown = creature->GetComponent<GrownAnimal>())
                    now = GrownState(*grown);
            }
                // Looking up an unknown key inserts an empty text, so a new creature differs from
                // it as soon as it has a state.
                std::string& before = seen->creatures[key];
            if (now != before) {
                before = now;
                // A vanished creature is remembered as empty but not logged. If "baby Idle"
                // disappears and returns unchanged, "baby Idle" is therefore logged a second time.
                if (!now.empty()) session.Log("house", key + " " + now);
            }
        }
    });
}

}  // namespace

// The jumper's own lines: its level, landings, pay-outs, the win and the way out.
void Jumper(ScenarioSession& session) {
    // The line is passed on as the game wrote it, so its wording is set in the game's code and a
    // change there shows up in the expected logs.
    Listen(session, JumperV3::GameManager::OnLog, [&session](const std::string& line) { session.Log("jumper", line); });
}

// The race's own lines: its level, the start, coins, falls, places and the way out.
void Racing(ScenarioSession& session) {
    Listen(session, PetsRacing::GameManager::OnLog, [&session](const std::string& line) { session.Log("racing", line); });
}

// Must be called once per session, as a second call would subscribe everything twice and double
// the lines. The session stores the frame hooks in the order of these calls, so reordering them
// can reorder lines within a frame and break committed logs.
void AddScenarioSources(ScenarioSession& session) {
    Scenes(session);
    Transition(session);
    IntroLoader(session);
    Windows(session);
    Currencies(session);
    SavedKeys(session);
    House(session);
    Jumper(session);
    Racing(session);
}

}  // namespace testsupport
