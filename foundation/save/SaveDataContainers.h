#pragma once
#include <string>
#include <utility>

#include "foundation/save/SaveDataContainer.h"
#include "foundation/save/SaveDataObjectContainer.h"

/// The game's save containers with their keys and defaults: separator '|', saving at every change
/// and loading at once. Each owner makes its container once and keeps it.
class SaveDataContainers {
public:
    static constexpr char SEPARATOR = '|';
    static constexpr const char* TOGGLE_SETTINGS = "Toggle_Settings";
    static constexpr const char* BUTTON_FIRST_ANIMATION = "Button_First_Animation";
    static constexpr const char* STORY_PLAYED = "Story_Played";
    static constexpr const char* BOOSTERS_COLLECTED = "Boosters_Collected";
    static constexpr const char* UNLOCKED_MINIGAMES = "Unlocked_Minigames";
    static constexpr const char* HOUSE_DRAWING_SLOTS = "House_Drawing_Slots";

    /// The settings toggles, one per setting; default 1 (on).
    static SaveDataContainer<int> ToggleSettings() { return Ints(TOGGLE_SETTINGS, 1); }
    /// Whether each button's first-time animation has been shown; default 0.
    static SaveDataContainer<int> ButtonFirstAnimation() { return Ints(BUTTON_FIRST_ANIMATION, 0); }
    /// Each story's played state; default 0.
    static SaveDataContainer<int> StoryPlayed() { return Ints(STORY_PLAYED, 0); }
    /// The stock of each jumper booster; default 0.
    static SaveDataContainer<int> BoostersCollected() { return Ints(BOOSTERS_COLLECTED, 0); }
    /// Each minigame's state and played digits; default "0;0".
    static SaveDataContainer<std::string> UnlockedMinigames() {
        return SaveDataContainer<std::string>(UNLOCKED_MINIGAMES, "0;0", SEPARATOR, true, true);
    }
    /// The drawings hung in the house: each new slot a clone of `defaultSlot`.
    template <class Slot>
    static SaveDataObjectContainer<Slot> HouseDrawingSlots(Slot defaultSlot) {
        return SaveDataObjectContainer<Slot>(HOUSE_DRAWING_SLOTS, std::move(defaultSlot), SEPARATOR, true, true);
    }

private:
    static SaveDataContainer<int> Ints(const char* key, int defaultValue) {
        return SaveDataContainer<int>(key, defaultValue, SEPARATOR, true, true);
    }
};
