#pragma once
#include <string>

/// What a story's requirement asks for.
enum class StoryTimeRequirementType { Animal = 0, StoryTime = 1, TimeOut = 2, Item = 3 };

/// The result of evaluating a story's requirements.
enum class StoryTimeState { Locked = 0, TimeOut = 1, Unlocked = 2 };

/// One thing a story needs before it is offered. `value`: for Animal one stage digit (Egg 1, Baby 2,
/// Kid 3, Adult 4) then a creature key or "any"; for StoryTime a story key that must be finished;
/// for TimeOut whole seconds to wait once the rest holds; for Item an item tag that must be active.
struct StoryTimeRequirement {
    StoryTimeRequirementType type = StoryTimeRequirementType::Animal;
    std::string value;
};
