#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "platform/codec/Json.h"

namespace Golf {

/// The colour of a course part and of the button that works it.
enum class InteractableColor { NONE = 0, YELLOW = 1, GREEN = 2, RED = 3, BLUE = 4 };
/// The kind of a course part; one press or release sound plays per kind at a time.
enum class InteractableType { Flipper = 0, DoubleDoor = 1, SlidingDoor = 2, Spring = 3 };
enum class FlipperSide { Right = 0, Left = 1 };

/// What a level's element is. Zones are triggers that call the controller when the ball enters.
enum class ElementKind {
    Wall,          ///< a solid box
    Lava,          ///< zone: the ball fell into lava
    OutOfBounds,   ///< zone: the ball left the course
    GravityFlip,   ///< zone: flips the vertical gravity
    GravityReset,  ///< zone: gravity back to (0, -9.81)
    Finish,        ///< zone: only logged
    Flipper,
    DoubleDoor,
    SlidingDoor,
    Spring,
    Reward,
};

/// The spelling of a kind in level files ("wall", "slidingDoor", ...).
const char* ElementKindName(ElementKind kind);

/// One element of a level as its file lays it out; fields a kind does not use are ignored.
struct CourseElement {
    ElementKind kind = ElementKind::Wall;
    engine::Vec2 position;
    engine::Vec2 size{1, 1};
    float rotation = 0;  // degrees, counterclockwise
    InteractableColor color = InteractableColor::NONE;
    FlipperSide side = FlipperSide::Right;
    float power = 0;   // 0: the kind's default
    float powerR = 10;  // a spring's frequency while held
    engine::Vec2 closedPosition;  // a sliding door's stops (open: `position`)
    float speed = 3;              // a sliding door's units per second
    std::string currency = "star";
    bool mustCollect = true;
    float bounciness = 0;
};

/// A level template: its name, backdrop, the camera's bounds, the spawn area and its elements.
struct GolfLevel {
    std::string name;
    std::string background = "golf/background";
    bool repeatingBackground = false;
    /// The camera stays inside this box (min corner, max corner).
    engine::Vec2 boundsMin{-10, -6}, boundsMax{10, 6};
    /// The ball is placed at random inside this box.
    engine::Vec2 spawnCenter, spawnSize{0.2f, 0.2f};
    std::vector<CourseElement> elements;

    int RewardCount() const;
};

/// Reads a level file. A damaged file, an unknown element kind, colour or side, or a field of the
/// wrong type refuses the whole level: each fault is logged naming the file, nothing is returned.
std::optional<GolfLevel> ReadGolfLevel(const nlohmann::json& document, const std::string& source);
std::optional<GolfLevel> ReadGolfLevelText(const std::string& text, const std::string& source);

/// The level list of the content ("catalogues/golf_levels": {"levels": [path, ...]}), in play
/// order; an entry that could not be read stays empty (it is refused when played).
std::vector<std::optional<GolfLevel>> LoadGolfLevels(const std::string& listPath = "catalogues/golf_levels");

}  // namespace Golf
