#pragma once
#include <array>
#include <string>
#include <vector>

#include "debug/ConsolePages.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "minigames/jumper/JumperGrid.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

class GolfLevelTestItem;
class ItemsTestItem;
class PetsTestItem;
class StoryTimeTestItem;

/// Puts the game's own "Fluffins" tab into the testers' console, once per program run: the first
/// one to wake keeps itself across scenes, any later one goes.
class DebugTab : public engine::Behaviour {
public:
    static constexpr const char* TAB_NAME = "Fluffins";
    /// Page numbers of the tab.
    enum class ButtonType { Stories = 0, Pets = 1, Items = 2, Misc = 3, Jumper = 4, PetsRacing = 5, Golf = 6, ABTest = 7 };
    static constexpr int PAGE_COUNT = 8;

    static inline engine::Ref<DebugTab> Instance;

    /// Fills the tab's page; the tab's own layout unless set otherwise.
    Plumora::Utils::Debug::Console::PageBuilder debugTabPrefab;

    /// The game's scenes call this as they are built: a tab installer unless one already lives.
    static void Install();

    void Start() override;
    void OnDestroy() override;
};

/// The content of the "Fluffins" tab: page buttons over eight pages (stories, creatures and house
/// items with their rows, cheats, jumper and racing level starts, golf levels, the A/B test
/// assignment). The lists are built again each time the tab is shown, for the scene then open.
class FluffinsDebugTab : public engine::Behaviour {
public:
    /// Cheat numbers (4 is not used).
    enum class MiscButtons {
        Get1Coin = 0, Get10Coins = 1, Get1Star = 2, Get10Stars = 3, SkipStoriesTimeout = 5, SkipEggsTimeout = 6,
        UnlockAllMinigames = 7, SkipFreeRewardTimeout = 8, CompleteMinigame = 9, SpawnAllAvailableRewards = 10
    };
    static constexpr const char* NO_WAIT_KEY = "NO_WAIT";
    static constexpr const char* MINIGAMES_UNLOCKED_KEY = "MINIGAMES_UNLOCKED";
    /// The cheats in button order.
    static const std::vector<MiscButtons>& Cheats();
    /// The cheat's name ("Get1Coin"), or the number as text for one that is not a cheat.
    static std::string CheatName(int buttonType);

    engine::Ref<engine::RectTransform> StoriesScrollContent, PetsScrollContent, ItemsScrollContent,
        MiscScrollContent, GolfLevelsScrollContent;
    engine::Ref<engine::Button> storiesButton, PetsButton, ItemsButton, MiscButton, JumperButton, PetsRacingButton,
        GolfButton, ABTestButton;
    std::array<engine::Ref<engine::GameObject>, DebugTab::PAGE_COUNT> TabObjects;

    engine::Ref<engine::InputField> jumperInputField, petsRacingInputField;
    engine::Ref<engine::Button> jumperStartButton, jetPackButton, magnetButton, petsRacingStartButton;

    engine::Ref<engine::InputField> testID, variantID;
    engine::Ref<engine::Text> messageTextABTest, statusTextABTest;

    /// The scene the lists were built for.
    std::string currentScene;
    std::vector<engine::Ref<StoryTimeTestItem>> storyItems;
    std::vector<engine::Ref<PetsTestItem>> petsItems;
    std::vector<engine::Ref<ItemsTestItem>> itemsItems;
    std::vector<engine::Ref<GolfLevelTestItem>> golfLevelItems;

    /// Wires the buttons and shows the cheat page.
    void Init();
    void PressButton(int buttonType) { EnableTab(static_cast<DebugTab::ButtonType>(buttonType)); }
    void EnableTab(DebugTab::ButtonType type);
    void PressMiscButton(int buttonType);
    void StartJumperLevel();
    void StartPetsRacingLevel();
    void GivePowerUp(JumperV3::Booster booster);
    void GetABTestInfo();
    void SetABTestInfo();

    void InitStoriesList();
    void InitPetsList();
    void InitItemsList();
    void InitGolfLevelsList();
    void ClearStoriesList();
    void ClearPetsList();
    void ClearItemsList();
    void ClearGolfLevelsList();
    /// Builds the lists for `sceneName` ("House": stories, creatures, items; "Golf": its levels).
    void Instance_OnSceneLoadedEvent(const std::string& sceneName);
    void DisableTabs();

    void OnEnable() override;

private:
    void RefreshABTestStatus();
    bool initialised_ = false;
};

/// Builds the tab's content on its console page (the installer's default).
void BuildFluffinsDebugTab(engine::GameObject* page);
