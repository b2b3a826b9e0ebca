/*
 * Builds and runs the debug console's tab for changing game state by hand: stories, creatures,
 * items, levels, currency and A/B test data. Install creates the DebugTab object, whose Start
 * gives the console the page builder and then calls Init on the component that was built. The
 * builder creates the objects and stores handles to them; Init attaches most of the click
 * handlers. The row lists are emptied and refilled from the live managers on a scene load or when
 * the tab is shown again, so they never carry over from one scene to the next.
 */
#include "minigames/debugtab/FluffinsDebugTab.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "creatures/Egg.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "debug/ConsoleParts.h"
#include "debug/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/format/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/Timer.h"
#include "foundation/timer/TimerManager.h"
#include "house/HiddenRewardsManager.h"
#include "house/HouseController.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"
#include "kit/abtesting/ABTesting.h"
#include "kit/abtesting/ABTestingWrapper.h"
#include "minigames/debugtab/DebugTabRows.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/golf/GolfGameManager.h"
#include "minigames/jumper/JumperGameManager.h"
#include "minigames/racing/RacingGameManager.h"
#include "platform/Log.h"
#include "screens/windows/ShopUI.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

using engine::GameObject;
using Console = Plumora::Utils::Debug::Console::DebugConsole;
using Page = DebugTab::ButtonType;
using Cheat = FluffinsDebugTab::MiscButtons;

namespace {

// Indexed by page number, for the button labels as well as the object names. The order has to
// match DebugTab::ButtonType and the button arrays in Init and BuildFluffinsDebugTab.
constexpr const char* kPageNames[DebugTab::PAGE_COUNT] = {"Stories", "Pets",       "Items", "Misc",
                                                          "Jumper",  "PetsRacing", "Golf",  "ABTest"};
constexpr engine::Color kGood{0, 0.8f, 0.2f, 1};
constexpr engine::Color kBad{1, 0.25f, 0.25f, 1};

/// A whole number, spaces around it allowed; nothing for anything else (or one past int64).
std::optional<long long> ParseWhole(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars accepts a minus sign but no plus, so the plus is stepped over here: " +42 " gives
    // 42.
    if (*begin == '+') ++begin;
    long long value = 0;
    auto [at, error] = std::from_chars(begin, end, value);
    // The end check rejects text with something after the digits: "12a" parses as 12 but stops
    // before the end. A number too large for long long sets the error instead.
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

std::optional<int> FieldLevel(const engine::Ref<engine::InputField>& field) {
    if (!field) return std::nullopt;
    std::optional<long long> value = ParseWhole(field->text());
    if (!value) return std::nullopt;
    // A number out of range is pulled in rather than refused: 0 and -5 become 1, and 20000 becomes
    // 9999. Only a missing field or text that is no whole number gives nothing.
    return static_cast<int>(std::clamp<long long>(*value, 1, 9999));
}

std::optional<std::int32_t> FieldInt32(const engine::Ref<engine::InputField>& field) {
    std::optional<long long> value = field ? ParseWhole(field->text()) : std::nullopt;
    // Unlike a level, an ID is not clamped: 2147483648 gives nothing, because a different ID would
    // be wrong without anyone noticing.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::string ActiveSceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Without an active scene the name is empty. That matches none of the scene names tested here,
    // so the lists stay empty.
    return scene ? scene->name() : std::string();
}

template <class Row>
void DestroyRows(std::vector<engine::Ref<Row>>& rows) {
    // A row may already be gone, so its handle is tested first. The vector is cleared in any case,
    // because its size gives the next row its index.
    for (auto& row : rows)
        if (row) engine::Destroy(row->gameObject());
    rows.clear();
}

void ResetListHeight(engine::Ref<engine::RectTransform>& list) {
    // MakeRow only ever raises the height, so it has to go back to 0 before a list is filled
    // again. The width is kept.
    if (list) list->SetSizeDelta({list->sizeDelta().x, 0});
}

/// A new row of `Row` at the end of `rows`, under `list`, its title and label in place.
template <class Row>
Row* AddRow(engine::RectTransform* list, std::vector<engine::Ref<Row>>& rows, const std::string& name) {
    // The size is read before the new row is appended, so the first row gets index 0 and the top
    // place. The caller still has to add the buttons and call Init.
    debugtabrows::RowParts parts = debugtabrows::MakeRow(list, static_cast<int>(rows.size()), name);
    auto* row = parts.row->AddComponent<Row>();
    row->text = parts.text;
    row->titleBackground = parts.titleBackground;
    rows.emplace_back(row);
    return row;
}

void Click(engine::Button* button, FluffinsDebugTab* tab, void (FluffinsDebugTab::*method)()) {
    if (!button) return;
    // As with the rows, the listener tests a handle to the tab at each click instead of relying on
    // a bare pointer.
    engine::Ref<FluffinsDebugTab> self(tab);
    button->onClick.AddListener(button->gameObject(), [self, method] {
        if (self) (self.get()->*method)();
    });
}

}  // namespace

// The installer.

void DebugTab::Install() {
    // Instance is set in Start, not here. Two calls before the first Start therefore make two
    // objects, and the second one destroys itself in Start.
    if (Instance) return;
    GameObject* object = GameObject::Create("DebugTab");
    // The builder is assigned after AddComponent returns, so Start must not run from inside
    // AddComponent, or it would hand the console an empty builder.
    object->AddComponent<DebugTab>()->debugTabPrefab = BuildFluffinsDebugTab;
}

void DebugTab::Start() {
    // A duplicate leaves before it reaches the console, so the tab is not added a second time.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    // The installer has to outlive scene changes, since Instance is what stops a later Install
    // from adding the tab again.
    engine::KeepAcrossScenes(gameObject());
    GameObject* content = Console::AddTab(TAB_NAME, debugTabPrefab);
    if (!content) {
        platform::Log::Warning("DebugTab: no console to add the \"Fluffins\" tab to");
        return;
    }
    // Init runs only after AddTab has returned the built page, because it attaches handlers to
    // buttons that the builder creates.
    if (auto* tab = content->GetComponent<FluffinsDebugTab>()) tab->Init();
}

void DebugTab::OnDestroy() {
    // A duplicate destroyed in Start also comes through here, and must not clear the handle to the
    // real instance.
    if (Instance.get() == this) Instance = nullptr;
}

// The tab.

const std::vector<Cheat>& FluffinsDebugTab::Cheats() {
    // The order sets the places on the Misc page, filled row by row, four to a row.
    static const std::vector<Cheat> kCheats = {
        Cheat::Get1Coin,        Cheat::Get10Coins,         Cheat::Get1Star,
        Cheat::Get10Stars,      Cheat::SkipStoriesTimeout, Cheat::SkipEggsTimeout,
        Cheat::UnlockAllMinigames, Cheat::SkipFreeRewardTimeout, Cheat::CompleteMinigame,
        Cheat::SpawnAllAvailableRewards};
    return kCheats;
}

std::string FluffinsDebugTab::CheatName(int buttonType) {
    switch (static_cast<Cheat>(buttonType)) {
        case Cheat::Get1Coin: return "Get1Coin";
        case Cheat::Get10Coins: return "Get10Coins";
        case Cheat::Get1Star: return "Get1Star";
        case Cheat::Get10Stars: return "Get10Stars";
        case Cheat::SkipStoriesTimeout: return "SkipStoriesTimeout";
        case Cheat::SkipEggsTimeout: return "SkipEggsTimeout";
        case Cheat::UnlockAllMinigames: return "UnlockAllMinigames";
        case Cheat::SkipFreeRewardTimeout: return "SkipFreeRewardTimeout";
        case Cheat::CompleteMinigame: return "CompleteMinigame";
        case Cheat::SpawnAllAvailableRewards: return "SpawnAllAvailableRewards";
    }
    // Reached by a number that matches no cheat, so the log line still shows what was pressed.
    return std::to_string(buttonType);
}

// Meant to run once per built tab: listeners are added and never removed here, so a second call
// would make every click act twice.
void FluffinsDebugTab::Init() {
    engine::Button* pages[] = {storiesButton.get(), PetsButton.get(),       ItemsButton.get(), MiscButton.get(),
                               JumperButton.get(),  PetsRacingButton.get(), GolfButton.get(),  ABTestButton.get()};
    engine::Ref<FluffinsDebugTab> self(this);
    // The loop index is captured by value, so each button keeps its own page number.
    for (int i = 0; i < DebugTab::PAGE_COUNT; ++i)
        if (pages[i])
            pages[i]->onClick.AddListener(pages[i]->gameObject(), [self, i] {
                if (self) self->EnableTab(static_cast<Page>(i));
            });
    Click(jumperStartButton.get(), this, &FluffinsDebugTab::StartJumperLevel);
    Click(petsRacingStartButton.get(), this, &FluffinsDebugTab::StartPetsRacingLevel);
    if (magnetButton)
        magnetButton->onClick.AddListener(magnetButton->gameObject(), [self] {
            if (self) self->GivePowerUp(JumperV3::Booster::Magnet);
        });
    if (jetPackButton)
        jetPackButton->onClick.AddListener(jetPackButton->gameObject(), [self] {
            if (self) self->GivePowerUp(JumperV3::Booster::JetPack);
        });
    ClearStoriesList();
    ClearPetsList();
    ClearItemsList();
    ClearGolfLevelsList();
    // Misc is the page that has content in every scene, since its buttons are built once and not
    // per scene.
    EnableTab(Page::Misc);
    // Set last, so an OnEnable that comes before the buttons are wired does not fill the lists.
    initialised_ = true;
}

void FluffinsDebugTab::OnEnable() {
    // Reuses the scene-load path, so showing the tab again rebuilds the rows from the present
    // state. A story finished in the meantime, for example, comes back with its Finish button
    // disabled.
    if (initialised_) Instance_OnSceneLoadedEvent(ActiveSceneName());
}

void FluffinsDebugTab::DisableTabs() {
    for (auto& page : TabObjects)
        if (page) page->SetActive(false);
}

void FluffinsDebugTab::EnableTab(Page type) {
    // Hiding all pages first leaves at most one visible. A number out of range leaves none.
    DisableTabs();
    const int index = static_cast<int>(type);
    if (index >= 0 && index < DebugTab::PAGE_COUNT && TabObjects[index]) TabObjects[index]->SetActive(true);
}

void FluffinsDebugTab::Instance_OnSceneLoadedEvent(const std::string& sceneName) {
    currentScene = sceneName;
    // All four lists are emptied whatever the new scene is, because their rows point at objects of
    // the scene that was left. Only House and Golf then fill lists again.
    ClearStoriesList();
    ClearPetsList();
    ClearItemsList();
    ClearGolfLevelsList();
    if (sceneName == "House") {
        InitStoriesList();
        InitPetsList();
        InitItemsList();
    } else if (sceneName == "Golf") {
        InitGolfLevelsList();
    }
}

void FluffinsDebugTab::InitStoriesList() {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    // The manager's own catalogue comes first, with the shared one as fallback. The manager is
    // still required, since it alone knows which stories are finished.
    StoryTimeManagerData* catalogue = stories && stories->Manager() ? stories->Manager() : StoryTimeManagerData::Instance();
    if (!stories || !catalogue || !StoriesScrollContent) return;
    for (const auto& entry : catalogue->entries()) {
        if (entry.Key.empty() || !entry.Value) continue;
        auto* row = AddRow(StoriesScrollContent.get(), storyItems, entry.Key);
        // Both buttons must be in place before Init, which attaches the handlers and disables
        // Finish for a finished story.
        row->startButton = debugtabrows::RowButton(row->gameObject(), 0, "Start", "Start", false);
        row->finishedButton = debugtabrows::RowButton(row->gameObject(), 1, "Finish", "Finish", false);
        row->Init(entry.Key, stories->IsStoryTimeFinished(entry.Key), entry.Value->isLive);
    }
}

void FluffinsDebugTab::InitPetsList() {
    AnimalManager* animals = AnimalManager::Instance.get();
    // Here the catalogue alone is enough, unlike for stories: without a manager the rows still
    // appear, but their stage buttons do nothing.
    AnimalManagerData* catalogue = animals && animals->Data() ? animals->Data() : AnimalManagerData::Instance();
    if (!catalogue || !PetsScrollContent) return;
    static const char* const kStages[] = {"Locked", "Egg", "Baby", "Kid", "Adult"};
    for (const auto& entry : catalogue->entries()) {
        if (entry.Key.empty()) continue;
        auto* row = AddRow(PetsScrollContent.get(), petsItems, entry.Key);
        engine::Ref<engine::Button>* buttons[] = {&row->lockedButton, &row->eggButton, &row->babyButton,
                                                  &row->kidButton, &row->adultButton};
        // One index picks the slot, the label and the member, so kStages and buttons must keep the
        // same order. Slot 0 is Locked and slot 4 is Adult.
        for (int i = 0; i < 5; ++i) *buttons[i] = debugtabrows::RowButton(row->gameObject(), i, kStages[i], kStages[i], true);
        row->Init(entry.Key);
    }
}

void FluffinsDebugTab::InitItemsList() {
    ItemManager* items = ItemManager::Instance.get();
    if (!items || !ItemsScrollContent) return;
    for (const auto& [key, item] : items->activeItemDict) {
        // Rows are named after the item's tag, not the dictionary key, so an item without a tag
        // would get a blank row and is skipped.
        if (!item || item->itemTag.empty()) continue;
        auto* row = AddRow(ItemsScrollContent.get(), itemsItems, item->itemTag);
        row->unlockButton = debugtabrows::RowButton(row->gameObject(), 0, "Unlock", "Unlock", true);
        row->Init(item.get(), item->itemTag);
    }
}

void FluffinsDebugTab::InitGolfLevelsList() {
    Golf::GameManager* golf = Golf::GameManager::Instance.get();
    if (!golf || !GolfLevelsScrollContent) return;
    for (std::size_t i = 0; i < golf->gameLevels.size(); ++i) {
        const auto& level = golf->gameLevels[i];
        // An empty entry still gets a row. Skipping it would do no harm to the index, which comes
        // from i, but the gap in the level list would go unseen.
        const std::string name = level ? level->name : std::string("(missing level)");
        // "Level 0" names the row object and is its first label; Init then replaces the label with
        // the level's own name.
        auto* row = AddRow(GolfLevelsScrollContent.get(), golfLevelItems, "Level " + std::to_string(i));
        row->playButton = debugtabrows::RowButton(row->gameObject(), 0, "Play", "Play", false);
        row->Init(name, static_cast<int>(i));
    }
}

void FluffinsDebugTab::ClearStoriesList() {
    DestroyRows(storyItems);
    ResetListHeight(StoriesScrollContent);
}

void FluffinsDebugTab::ClearPetsList() {
    // The rows unsubscribe before they are destroyed, so none of them reacts to a creature event
    // while the list is being torn down. Their OnDestroy repeats the call and finds nothing left
    // to remove.
    for (auto& row : petsItems)
        if (row) row->ClearSubscriptions();
    DestroyRows(petsItems);
    ResetListHeight(PetsScrollContent);
}

void FluffinsDebugTab::ClearItemsList() {
    DestroyRows(itemsItems);
    ResetListHeight(ItemsScrollContent);
}

void FluffinsDebugTab::ClearGolfLevelsList() {
    DestroyRows(golfLevelItems);
    ResetListHeight(GolfLevelsScrollContent);
}

void FluffinsDebugTab::StartJumperLevel() {
    std::optional<int> level = FieldLevel(jumperInputField);
    JumperV3::GameManager* jumper = JumperV3::GameManager::Instance.get();
    // currentScene is the name from the last scene change or showing of the tab. A level can be
    // started only from inside the jumper scene, with a readable number in the field.
    if (currentScene != "JumperV3" || !level || !jumper) return;
    jumper->DebugLevelPlay(*level);
}

void FluffinsDebugTab::StartPetsRacingLevel() {
    std::optional<int> level = FieldLevel(petsRacingInputField);
    PetsRacing::GameManager* racing = PetsRacing::GameManager::Instance.get();
    // The same rule as for the jumper: the press is ignored outside the race scene, and the tester
    // gets no message.
    if (currentScene != "PetsRacing" || !level || !racing) return;
    racing->DebugLevelPlay(*level);
}

void FluffinsDebugTab::GivePowerUp(JumperV3::Booster booster) {
    // Depends on the manager alone and not on currentScene, so it works wherever a jumper manager
    // exists.
    if (JumperV3::GameManager* jumper = JumperV3::GameManager::Instance.get()) jumper->ChangeBoosterAmount(booster, 10);
}

void FluffinsDebugTab::PressMiscButton(int buttonType) {
    // Logged before anything is tried, so the line appears even when a missing manager makes the
    // cheat do nothing.
    platform::Log::Info("CHEATS: " + CheatName(buttonType));
    CurrencyManager* currency = CurrencyManager::Instance.get();
    switch (static_cast<Cheat>(buttonType)) {
        case Cheat::Get1Coin:
        case Cheat::Get10Coins:
            // Two cases share this call, so the amount is worked out from the button again: 1 for
            // Get1Coin, otherwise 10.
            if (currency) currency->AddCoins(static_cast<Cheat>(buttonType) == Cheat::Get1Coin ? 1 : 10, {0, 0, 0});
            break;
        case Cheat::Get1Star:
        case Cheat::Get10Stars:
            if (currency) currency->ChangeCurrency("reward", static_cast<Cheat>(buttonType) == Cheat::Get1Star ? 1 : 10, false);
            break;
        case Cheat::SkipStoriesTimeout:
            // The flag is saved first and without needing a manager, so it is set even where no
            // StoryTimeManager exists to drop its running timers.
            SavedData::SetInt(NO_WAIT_KEY, 1);
            if (StoryTimeManager* stories = StoryTimeManager::Instance.get()) stories->DebugRemoveTimers();
            break;
        case Cheat::SkipEggsTimeout: {
            AnimalManager* animals = AnimalManager::Instance.get();
            HouseController* house = HouseController::Instance.get();
            // Both managers are needed: one knows which creatures are eggs, the other has their
            // objects in the house.
            if (!animals || !house) break;
            // Eggs here hatch without a wait: each one in the house is already ready, so the cheat
            // only names them for the tester.
            for (const std::string& key : animals->GetAllAnimalsOfStage(AnimalManager::AnimalStage::Egg)) {
                engine::GameObject* object = house->GetAnimalObject(key);
                if (object && object->GetComponent<Egg>()) platform::Log::Info("CHEATS: the " + key + " egg is ready to hatch");
            }
            break;
        }
        case Cheat::UnlockAllMinigames:
            // A toggle: a stored 0 or no value becomes 1, and anything else becomes 0, so a second
            // press takes the unlock back.
            SavedData::SetInt(MINIGAMES_UNLOCKED_KEY, SavedData::GetInt(MINIGAMES_UNLOCKED_KEY, 0) == 0 ? 1 : 0);
            break;
        case Cheat::SkipFreeRewardTimeout: {
            TimerManager* timers = TimerManager::Instance.get();
            if (!timers) break;
            bool wasCompleted = false;
            // The span is negative, so extending by it moves the timer 30 days back instead of
            // forward. Without a timer the start is skipped, but the shop is still told.
            if (std::shared_ptr<Timer> timer = timers->AddTimer(ShopUI::freeRewardTimerKey, engine::TimeSpan::FromDays(-30),
                                                                TimerAddRule::ExtendTime, wasCompleted)) {
                timer->StartTimer();
                timer->IsDone();
            }
            // The shop is told separately from the timer, and only if it exists at the moment of
            // the press.
            if (ShopUI* shop = ShopUI::Instance.get()) shop->SkipFreeRewardTimer();
            break;
        }
        case Cheat::CompleteMinigame:
            if (MinigameManager* frame = MinigameManager::Instance.get()) frame->CompleteCurrentMinigame();
            break;
        case Cheat::SpawnAllAvailableRewards:
            if (HiddenRewardsManager* rewards = HiddenRewardsManager::Instance.get()) rewards->SpawnAllAvailableRewards();
            break;
    }
}

void FluffinsDebugTab::RefreshABTestStatus() {
    if (!statusTextABTest) return;
    // Stays in use for a state outside the three named ones, so the label never comes out empty.
    const char* name = "State Not Defined";
    switch (Plumora::ABTesting::state()) {
        case Plumora::ABTesting::STATE_DISABLED: name = "Disabled"; break;
        case Plumora::ABTesting::STATE_INITIALIZING: name = "Initializing"; break;
        case Plumora::ABTesting::STATE_ENABLED: name = "Enabled"; break;
        default: break;
    }
    statusTextABTest->SetText(std::string("ABTesting state: ") + name);
}

void FluffinsDebugTab::GetABTestInfo() {
    // The call's result is not looked at: if it leaves the two numbers untouched, the fields show
    // -1.
    std::int32_t test = -1, variant = -1;
    ABTestingWrapper::TryGetABTestData(test, variant);
    if (testID) testID->SetText(std::to_string(test));
    // Overwrites whatever was typed into the fields, so unsaved input is lost on Get.
    if (variantID) variantID->SetText(std::to_string(variant));
    RefreshABTestStatus();
    if (messageTextABTest) {
        messageTextABTest->SetText("ABTest info refreshed. Time: " + engine::DateTime::Now().ToString("T"));
        messageTextABTest->SetColor(kGood);
    }
}

void FluffinsDebugTab::SetABTestInfo() {
    std::optional<std::int32_t> test = FieldInt32(testID);
    std::optional<std::int32_t> variant = FieldInt32(variantID);
    // Both fields are checked before anything is written, so one bad field leaves the test and the
    // variant unchanged together.
    if (!test || !variant) {
        if (messageTextABTest) {
            messageTextABTest->SetText("One or more inputs could not be parsed into numbers.");
            messageTextABTest->SetColor(kBad);
        }
        return;
    }
    // The pair goes to three places that must agree: the values in memory, the saved settings and
    // the wrapper's debug data. Changing one without the others would leave them with different
    // IDs.
    Plumora::ABTesting::test_id = *test;
    Plumora::ABTesting::variant_id = *variant;
    SavedData::SetInt(Plumora::ABTesting::TEST_ID_KEY, *test);
    SavedData::SetInt(Plumora::ABTesting::VARIANT_ID_KEY, *variant);
    ABTestingWrapper::Debug_SetData(*test, *variant);
    RefreshABTestStatus();
    if (messageTextABTest) {
        messageTextABTest->SetText("ABTest info set successfully.");
        messageTextABTest->SetColor(kGood);
    }
}

// The tab's layout.

namespace {

// Places a button by its top left corner, with y negative going down. Leaving out onClick gives a
// button without an action, for Init to wire through its stored handle.
engine::Button* ButtonAt(const std::string& name, engine::Transform* parent, const std::string& label, engine::Vec2 at,
                         engine::Vec2 size, std::function<void()> onClick = {}) {
    engine::Button* button = consoleparts::Button(name, parent, label, std::move(onClick));
    consoleparts::TopLeft(button->gameObject(), at, size);
    return button;
}

// Returns the scrolled content, not the list itself: rows are created under it and its height sets
// the scroll range.
engine::RectTransform* ListPage(GameObject* page) {
    return consoleparts::MakeScrollList(page->transform(), {0, 0}, {0, 0}).content;
}

/// A level start: title, field and start button; returns the field.
engine::InputField* LevelStart(GameObject* page, const std::string& title, engine::Ref<engine::Button>& start) {
    // The button goes out through start and gets no action here, because the jumper and the race
    // need different handlers, which Init attaches.
    consoleparts::LabelAt("Title", page->transform(), title, {8, -8}, {600, 26});
    engine::InputField* field = consoleparts::FieldAt("LevelField", page->transform(), {8, -40}, {200, 34});
    start = ButtonAt("Start", page->transform(), "Start level", {216, -40}, {140, 34});
    return field;
}

}  // namespace

// Fills the empty page object the console passes in. The cheat buttons and the A/B test buttons
// get their actions here; the rest wait for Init, so a page built without it shows but cannot
// switch pages.
void BuildFluffinsDebugTab(GameObject* page) {
    consoleparts::Panel("Background", page->transform(), consoleparts::kField);
    auto* tab = page->AddComponent<FluffinsDebugTab>();
    engine::Ref<engine::Button>* pageButtons[] = {&tab->storiesButton, &tab->PetsButton,       &tab->ItemsButton,
                                                  &tab->MiscButton,    &tab->JumperButton,     &tab->PetsRacingButton,
                                                  &tab->GolfButton,    &tab->ABTestButton};
    for (int i = 0; i < DebugTab::PAGE_COUNT; ++i) {
        engine::Button* button = consoleparts::Button(std::string("Page-") + kPageNames[i], page->transform(), kPageNames[i], {});
        // Each button takes an equal share of the width: with eight pages, page 2 runs from 0.25
        // to 0.375. The casts come before the division, which in whole numbers would give 0 for
        // every left edge.
        const float left = static_cast<float>(i) / DebugTab::PAGE_COUNT, right = static_cast<float>(i + 1) / DebugTab::PAGE_COUNT;
        consoleparts::Stretch(button->gameObject(), {left, 1}, {right, 1}, {3, -42}, {-3, -6});
        *pageButtons[i] = button;
        GameObject* object = GameObject::Create(kPageNames[i], page->transform());
        // Pages begin 48 below the top, which clears the button strip ending at 42. All of them
        // share this area, so they overlap until EnableTab hides the others.
        consoleparts::Stretch(object, {0, 0}, {1, 1}, {6, 6}, {-6, -48});
        tab->TabObjects[static_cast<std::size_t>(i)] = object;
    }
    // Usable only after the loop above, which fills TabObjects.
    auto pageOf = [&](Page type) { return tab->TabObjects[static_cast<std::size_t>(type)].get(); };

    tab->StoriesScrollContent = ListPage(pageOf(Page::Stories));
    tab->PetsScrollContent = ListPage(pageOf(Page::Pets));
    tab->ItemsScrollContent = ListPage(pageOf(Page::Items));
    tab->GolfLevelsScrollContent = ListPage(pageOf(Page::Golf));

    engine::RectTransform* cheats = ListPage(pageOf(Page::Misc));
    tab->MiscScrollContent = cheats;
    engine::Ref<FluffinsDebugTab> self(tab);
    const auto& list = FluffinsDebugTab::Cheats();
    constexpr int kColumns = 4;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int number = static_cast<int>(list[i]);
        // Whole-number division and remainder give the grid place: cheat 5 lands in column 1, row
        // 1, at x 256 and y -56.
        const float column = static_cast<float>(i % kColumns), row = static_cast<float>(i / kColumns);
        ButtonAt("Cheat-" + FluffinsDebugTab::CheatName(number), cheats->transform(), FluffinsDebugTab::CheatName(number),
                 {8 + column * 248, -8 - row * 48}, {240, 40}, [self, number] {
                     if (self) self->PressMiscButton(number);
                 });
    }
    // Rounds the row count up: 10 cheats give (10 + 3) / 4 = 3 rows and a height of 160. It is set
    // by hand because these buttons do not go through MakeRow, which would grow the list.
    cheats->SetSizeDelta({0, 16 + 48 * static_cast<float>((list.size() + kColumns - 1) / kColumns)});

    // The field is stored for StartJumperLevel to read at each press, so the level can be changed
    // between starts.
    tab->jumperInputField = LevelStart(pageOf(Page::Jumper), "Jumper level (in the jumper)", tab->jumperStartButton);
    engine::Transform* jumper = pageOf(Page::Jumper)->transform();
    tab->jetPackButton = ButtonAt("JetPack", jumper, "JetPack +10", {8, -90}, {140, 34});
    tab->magnetButton = ButtonAt("Magnet", jumper, "Magnet +10", {156, -90}, {140, 34});
    tab->petsRacingInputField = LevelStart(pageOf(Page::PetsRacing), "Racing level (in the race)", tab->petsRacingStartButton);

    engine::Transform* ab = pageOf(Page::ABTest)->transform();
    consoleparts::LabelAt("TestTitle", ab, "Test ID", {8, -12}, {110, 26});
    tab->testID = consoleparts::FieldAt("TestID", ab, {120, -8}, {200, 34});
    consoleparts::LabelAt("VariantTitle", ab, "Variant ID", {8, -54}, {110, 26});
    tab->variantID = consoleparts::FieldAt("VariantID", ab, {120, -50}, {200, 34});
    // Get and Set have no members in the tab, so Init could not reach them; their actions are
    // attached here.
    ButtonAt("Get", ab, "Get", {8, -100}, {140, 34}, [self] {
        if (self) self->GetABTestInfo();
    });
    ButtonAt("Set", ab, "Set", {156, -100}, {140, 34}, [self] {
        if (self) self->SetABTestInfo();
    });
    // Both texts start empty. Get and an accepted Set fill the two of them, while a refused Set
    // writes only the message.
    tab->statusTextABTest = consoleparts::LabelAt("Status", ab, "", {8, -150}, {700, 26});
    tab->messageTextABTest = consoleparts::LabelAt("Message", ab, "", {8, -180}, {900, 26});
}
