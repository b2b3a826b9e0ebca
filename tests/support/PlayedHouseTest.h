#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/RoadPlayer.h"
#include "tests/support/ScenarioTest.h"

namespace testsupport {

/// A fresh install of the whole program, headless, played by a child's touches up to the state a
/// test needs (never saved into place): the fingers are the session's scripted ones.
class PlayedHouseTest : public ScenarioTest {
protected:
    PlayedHouseTest();
    ~PlayedHouseTest() override;

    /// Starts the program on a fresh install (once; later calls play on).
    void Start();
    /// Plays `order`'s kinds of move until `done`; fails the test after `seconds` of game time.
    void PlayTo(const std::function<bool()>& done, std::vector<RoadPlayer::Move> order, double seconds = 180);
    /// The first creature hatched, its stars collected, asking for its first bottle.
    void PlayToHungryBaby();
    /// The first creature fed and grown into a kid, every pickup collected.
    void PlayToKid();
    /// The first creature grown into an adult, every pickup collected.
    void PlayToAdult();

    std::unique_ptr<ScenarioSession> session;
    std::unique_ptr<RoadPlayer> player;
    engine::ScriptedInputProvider* input = nullptr;
};

}  // namespace testsupport
