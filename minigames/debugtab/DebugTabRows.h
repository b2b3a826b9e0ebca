#pragma once
#include <string>

#include "creatures/GrownAnimal.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Animal;
class ItemBase;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

/// What a row of the "Fluffins" tab is made of; the state buttons show red for a state that does
/// not hold and green for the one that does.
namespace debugtabrows {
inline constexpr engine::Color kStateOff{1, 0, 0, 1};
inline constexpr engine::Color kStateOn{0, 1, 0, 1};
/// The title of a story that is not live.
inline constexpr engine::Color kNotLive{1, 0.922f, 0.016f, 1};
inline constexpr float kRowHeight = 40;
inline constexpr float kTitleWidth = 360;

/// Row `index` of a list: its object under `list` (which grows to hold it), title and label.
struct RowParts {
    engine::GameObject* row = nullptr;
    engine::Image* titleBackground = nullptr;
    engine::Text* text = nullptr;
};
RowParts MakeRow(engine::RectTransform* list, int index, const std::string& name);
/// The `slot`-th button right of the title; a state button is light, so its tint reads.
engine::Button* RowButton(engine::GameObject* row, int slot, const std::string& name, const std::string& label,
                          bool showsState);
/// Tints normal, highlighted and pressed; selected and disabled stay.
void SetStateColour(engine::Button* button, bool holds);
}  // namespace debugtabrows

/// A creature: its name and five stage buttons that set it to that stage.
class PetsTestItem : public engine::Behaviour {
public:
    using AnimalStage = AnimalManager::AnimalStage;

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> titleBackground;
    engine::Ref<engine::Button> lockedButton, eggButton, babyButton, kidButton, adultButton;
    std::string animalKey;
    engine::Ref<Animal> animal;

    void Init(const std::string& key);
    void ChangeAnimalStage(const std::string& key, AnimalStage stage);
    void UpdateState(AnimalStage stage, bool spawnAnimal);
    void ClearSubscriptions();
    void AnimalManager_OnAnimalStateChanged(const std::string& key, AnimalStage stage);
    void PetsTestItem_BodyStateChangeEvent(GrownAnimal::ANIMAL_BODY_STATE oldState,
                                           GrownAnimal::ANIMAL_BODY_STATE newState);

    void OnDestroy() override { ClearSubscriptions(); }

private:
    void DropBodyStateSubscription();
    engine::Ref<GrownAnimal> watched_;
    bool subscribed_ = false;
};

/// A house item: its tag with the state it had when the row was made, and an unlock button.
class ItemsTestItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> titleBackground;
    engine::Ref<engine::Button> unlockButton;
    engine::Ref<ItemBase> item;

    void Init(ItemBase* houseItem, const std::string& itemKey);
    void UnlockItem();
    void UpdateButtonColor();
};

/// A story: start it in test mode, or mark it finished.
class StoryTimeTestItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> titleBackground;
    engine::Ref<engine::Button> startButton, finishedButton;
    std::string storyTime;

    void Init(const std::string& key, bool isFinished, bool isLive);
    void OnStoryFinished(std::string name);

    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

/// A golf level: its name and a button that plays it.
class GolfLevelTestItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> titleBackground;
    engine::Ref<engine::Button> playButton;
    int levelNumber = 0;

    void Init(const std::string& levelName, int number);
    void PlayLevel();
};
