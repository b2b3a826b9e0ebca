#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ScriptedInputProvider;
struct Vec2;
struct Vec3;
}  // namespace engine

namespace testsupport {

/// How far the main road has come: counters that only grow while a child plays on.
struct RoadProgress {
    int tutorialStage = 0;
    int storiesFinished = 0;
    int itemsUnlocked = 0;
    /// Every creature's stage added up (an egg 1 ... an adult 4).
    int creatureStages = 0;
    /// Growth cycles counted toward the next stage, all creatures.
    int cycles = 0;
    /// Stars held, a reward unit counting three.
    int wealth = 0;

    /// Further on than `before`: a step of the road, or on the same step a cycle or a star more.
    bool Beyond(const RoadProgress& before) const;
    std::string Text() const;
};

/// What the running program shows now (zeroes outside the house).
RoadProgress ReadRoadProgress();

/// The middle of a UI piece in screen pixels (overlay canvases lay out in pixels).
engine::Vec2 ScreenMiddle(engine::GameObject* piece);

/// One finger, screen pixels from the bottom left; each call takes effect from the next frame.
class RoadHand {
public:
    virtual ~RoadHand() = default;
    virtual void Press(engine::Vec2 at) = 0;
    virtual void MoveTo(engine::Vec2 at) = 0;
    virtual void Release() = 0;
};

/// A child's player of the main road: it looks at what the house shows and plays the touch a child
/// would make next (the cross of an open window or of the parental gate, a minigame's home button,
/// Play on the start screen, taps on the egg in the hatching window, on pickups, on a creature
/// offering to grow, on a story's marker or an offered box with a unit to pay; a bottle dragged
/// from the machine or the floor onto a hungry creature; a scroll toward what lies off screen),
/// through the scripted fingers only. `step(n)` advances the program n frames.
class RoadPlayer {
public:
    using Step = std::function<void(int frames)>;
    /// Plays with finger 0 of the scripted fingers.
    RoadPlayer(engine::ScriptedInputProvider& input, Step step);
    /// Plays with `hand` (a window's mouse, say).
    RoadPlayer(std::shared_ptr<RoadHand> hand, Step step) : hand_(std::move(hand)), step_(std::move(step)) {}

    /// Plays one move, or waits a second when there is nothing to do; returns what it did.
    std::string PlayOne();
    /// Plays until the road is beyond where it stood at the call, for at most `seconds` of game time.
    bool PlayUntilProgress(double seconds);
    /// Plays until `done`, for at most `seconds` of game time.
    bool PlayUntil(const std::function<bool()>& done, double seconds);

    /// The kinds of move, tried in `order` after the hatching window and the pickups.
    enum class Move { Grow, Feed, Story, Box };
    std::vector<Move> order{Move::Grow, Move::Feed, Move::Story, Move::Box};

    /// Whether pickups are tapped (left alone, they pay themselves after a while).
    bool collectPickups = true;

    /// Scrolls toward world point `at` ("scroll"), or taps it, lets the game answer for
    /// `settleFrames` and notes `what`.
    std::string TapWorld(engine::Vec3 at, int settleFrames, std::string what);

    /// The moves played so far, one line each.
    const std::vector<std::string>& moves() const { return moves_; }
    std::string MovesText(size_t last = 40) const;

    /// Whether the tutorial's last stage waits only for the jumper minigame: the first story is
    /// played and the first creature, grown, can go through the jumper door.
    static bool JumperDoorLeadsOn();

private:
    void Tap(engine::Vec2 at);
    void Drag(engine::Vec2 from, const std::function<engine::Vec3()>& to);
    /// Scrolls the view toward world x when it lies off screen; false when it is on screen.
    bool ScrollToward(float worldX);
    double Now() const;
    /// Notes a move played and returns it.
    std::string Did(std::string what);
    std::string Wait(double seconds, const char* why);
    static int RewardUnits();
    std::string TryCloseWindow();
    std::string TryGrow();
    std::string TryFeed();
    std::string TryStory();
    std::string TryBox();

    std::shared_ptr<RoadHand> hand_;
    Step step_;
    std::vector<std::string> moves_;
    std::map<const void*, int> pickupTaps_;
};

}  // namespace testsupport
