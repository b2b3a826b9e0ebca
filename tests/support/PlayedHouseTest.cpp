/*
 * Brings the game to a wanted state by playing it: a session runs the program, and a player object
 * makes the moves and advances the session's frames until a condition holds. Each named state is a
 * condition plus the kinds of move allowed on the way, which keeps play from running past it.
 */
#include "tests/support/PlayedHouseTest.h"

#include <gtest/gtest.h>

#include "creatures/Baby.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "house/HouseController.h"
#include "items/machines/BabyFoodMachine.h"
#include "platform/tasks/KeyedTaskQueue.h"

namespace testsupport {
namespace {

using Move = RoadPlayer::Move;
using Stage = AnimalManager::AnimalStage;

bool FirstCreatureIs(Stage stage) { return AnimalManager::GetAnimalStage(AnimalManager::FirstAnimalKey) == stage; }

/// Every pickup tapped up (the player taps them before any other move).
bool NoPickups() { return HouseController::Instance->LivePickups().empty(); }

}  // namespace

PlayedHouseTest::PlayedHouseTest() { platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline); }

PlayedHouseTest::~PlayedHouseTest() {
    // The player goes first, as it uses the session's input and steps its frames.
    player.reset();
    session.reset();
}

void PlayedHouseTest::Start() {
    if (session) return;
    session = std::make_unique<ScenarioSession>();
    session->Start();
    input = &session->input();
    player = std::make_unique<RoadPlayer>(*input, [this](int n) { session->Frames(n); });
}

void PlayedHouseTest::PlayTo(const std::function<bool()>& done, std::vector<Move> order, double seconds) {
    Start();
    player->order = std::move(order);
    // The house is checked before the condition, because the conditions here use its instance
    // without a check of their own.
    ASSERT_TRUE(player->PlayUntil([&] { return HouseController::Instance && done(); }, seconds))
        << "not reached by play; " << ReadRoadProgress().Text() << "\n" << player->MovesText();
}

void PlayedHouseTest::PlayToHungryBaby() {
    // The egg's taps count as growing; no bottle is given.
    PlayTo(
        [] {
            // All must hold at the same moment: a baby asking for food, a bottle ready in the
            // machine and no pickups left. A missing machine just means not yet.
            BabyFoodMachine* machine = HouseController::Instance->babyFoodMachine.get();
            for (Baby* baby : engine::FindObjectsOfType<Baby>())
                if (baby->state == BabyAnimal::State::AskingForFood && machine && machine->GetActiveBottleCount() > 0 &&
                    NoPickups())
                    return true;
            return false;
        },
        {Move::Grow});
}

void PlayedHouseTest::PlayToKid() {
    PlayTo([] { return FirstCreatureIs(Stage::Kid); }, {Move::Grow, Move::Feed});
    // Only pickups now: a bottle more would grow the kid on.
    PlayTo(NoPickups, {}, 60);
}

void PlayedHouseTest::PlayToAdult() {
    PlayTo([] { return FirstCreatureIs(Stage::Adult); }, {Move::Grow, Move::Feed});
    // As for the kid, the empty order leaves only pickups to be tapped, within 60 seconds of game
    // time.
    PlayTo(NoPickups, {}, 60);
}

}  // namespace testsupport
