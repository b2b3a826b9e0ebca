#pragma once
#include "story/units/base/StoryTimeWorld.h"

class Animal;

/// The creature kinds the story units tell apart, through the house's creature moves when it
/// answers (IStoryCreatureMoves), else by the classes at hand.
class StoryCreatures {
public:
    /// A kid or an adult.
    static bool IsGrown(Animal* animal);
    /// An adult.
    static bool IsAdult(Animal* animal);
    /// Whether any renderer of the creature was seen by a camera in the last frame.
    static bool IsVisible(Animal* animal);
};
