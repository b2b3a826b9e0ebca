/*
 * Builds the rows of the debug tab's lists and carries out what their buttons ask for. The tab
 * makes a row with MakeRow and RowButton, stores the parts in the row component and then calls
 * Init, which fills the label and attaches the click handlers; the buttons must therefore be set
 * before Init. Clicks go straight to the game's manager singletons, and a missing manager turns
 * the click into a no-op. Creature and story rows also listen to static game events, so they have
 * to unsubscribe before they go away.
 */
#include "minigames/debugtab/DebugTabRows.h"

#include "creatures/Animal.h"
#include "debug/ConsoleParts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "house/HouseController.h"
#include "house/RoomUnlockManager.h"
#include "items/boxes/ItemBox.h"
#include "creatures/ai/CreatureItem.h"
#include "items/framework/GenericBabySlot.h"
#include "items/framework/ItemBase.h"
#include "items/nursery/NurseryBed.h"
#include "minigames/golf/GolfGameManager.h"
#include "story/StoryTimeManager.h"

namespace debugtabrows {

using engine::GameObject;

namespace {
constexpr float kButtonWidth = 90;
constexpr float kButtonGap = 6;
/// Light, so the red and green tints read.
constexpr engine::Color kStateButton{0.8f, 0.8f, 0.8f, 1};
}  // namespace

RowParts MakeRow(engine::RectTransform* list, int index, const std::string& name) {
    RowParts parts;
    parts.row = GameObject::Create(name, list->transform());
    // Offsets count down from the list's top edge. Row 2 runs from -116 to -80: 36 units high,
    // with 4 left free at its lower edge.
    consoleparts::Stretch(parts.row, {0, 1}, {1, 1}, {4, -(index + 1) * kRowHeight + 4}, {-4, -index * kRowHeight});
    parts.titleBackground = consoleparts::Panel("Title", parts.row->transform(), consoleparts::kButton);
    consoleparts::Stretch(parts.titleBackground->gameObject(), {0, 0}, {0, 1}, {0, 0}, {kTitleWidth, 0});
    parts.text = consoleparts::Label("Text", parts.titleBackground->transform(), name, 13);
    engine::Vec2 size = list->sizeDelta();
    // The height only grows here, to 120 for row 2. Whoever empties a list must reset its height,
    // or a shorter list keeps the old scroll range.
    size.y = std::max(size.y, (index + 1) * kRowHeight);
    list->SetSizeDelta(size);
    return parts;
}

engine::Button* RowButton(GameObject* row, int slot, const std::string& name, const std::string& label, bool showsState) {
    engine::Button* button = consoleparts::Button(name, row->transform(), label, {});
    // Slot 0 starts at 366 and slot 1 at 462. The five stage buttons of a creature row end at 840.
    const float left = kTitleWidth + kButtonGap + slot * (kButtonWidth + kButtonGap);
    consoleparts::Stretch(button->gameObject(), {0, 0}, {0, 1}, {left, 0}, {left + kButtonWidth, 0});
    if (auto* image = button->gameObject()->GetComponent<engine::Image>(); image && showsState) image->SetColor(kStateButton);
    return button;
}

void SetStateColour(engine::Button* button, bool holds) {
    // Rows pass their button handles on unchecked, so a row built without some button still works.
    if (!button) return;
    engine::ColorBlock colours = button->colors();
    colours.normalColor = colours.highlightedColor = colours.pressedColor = holds ? kStateOn : kStateOff;
    button->SetColors(colours);
}

}  // namespace debugtabrows

using namespace debugtabrows;
using AnimalStage = AnimalManager::AnimalStage;
using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Behaviour = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

namespace {

const char* BodyName(Body state) {
    static const char* const kNames[] = {"None",    "Idle",     "Moving",   "Eating",    "Jumping",
                                         "Falling", "Sleeping", "Dragging", "Animating", "Communicating"};
    // The number of the state is the index into the table, so the names must stay in the order of
    // the enum. A value past the table gives "Unknown" instead of a read out of bounds.
    const int i = static_cast<int>(state);
    return i >= 0 && i < 10 ? kNames[i] : "Unknown";
}

const char* BehaviourName(Behaviour state) {
    static const char* const kNames[] = {"None", "AI", "Manual", "Tutorial"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < 4 ? kNames[i] : "Unknown";
}

template <class Row, class Method>
void OnClick(engine::Button* button, Row* row, Method method) {
    // The listener holds a handle to the row and tests it on each click, so it does not depend on
    // a bare pointer staying valid.
    engine::Ref<Row> self(row);
    button->onClick.AddListener(button->gameObject(), [self, method] {
        if (self) method(*self.get());
    });
}

}  // namespace

// Creature row.

void PetsTestItem::Init(const std::string& key) {
    // Must be set before the handler is called below, since the handler ignores any key other than
    // this one.
    animalKey = key;
    if (text) text->SetText(key);
    const std::pair<engine::Ref<engine::Button>*, AnimalStage> buttons[] = {
        {&lockedButton, AnimalStage::Locked}, {&eggButton, AnimalStage::Egg}, {&babyButton, AnimalStage::Baby},
        {&kidButton, AnimalStage::Kid}, {&adultButton, AnimalStage::Adult}};
    for (const auto& [button, stage] : buttons) {
        if (!*button) continue;
        // A structured binding cannot be captured portably by a lambda before C++20, and each
        // listener needs its own stage, hence the copy.
        const AnimalStage target = stage;
        OnClick(button->get(), this, [target](PetsTestItem& row) { row.ChangeAnimalStage(row.animalKey, target); });
    }
    AnimalManager::OnAnimalStateChanged.Add(this, &PetsTestItem::AnimalManager_OnAnimalStateChanged);
    subscribed_ = true;
    const AnimalStage current = AnimalManager::GetAnimalStage(key);
    // The event reports only later changes, so the handler is called by hand once to light the
    // button of the present stage.
    AnimalManager_OnAnimalStateChanged(key, current);
    // Spawns nothing: it only attaches the row to a creature that is already in the house.
    UpdateState(current, false);
}

void PetsTestItem::AnimalManager_OnAnimalStateChanged(const std::string& key, AnimalStage stage) {
    if (key != animalKey) return;
    engine::Button* buttons[] = {lockedButton.get(), eggButton.get(), babyButton.get(), kidButton.get(),
                                 adultButton.get()};
    // All five go red first, so exactly one stage is green afterwards whatever was lit before.
    for (engine::Button* button : buttons) SetStateColour(button, false);
    const int lit = static_cast<int>(stage);
    // The stage number indexes the buttons, so the array must follow the enum's order from Locked
    // to Adult. A number outside 0 to 4 lights the Locked button.
    SetStateColour(buttons[lit >= 0 && lit < 5 ? lit : 0], true);
}

void PetsTestItem::UpdateState(AnimalStage stage, bool spawnAnimal) {
    HouseController* house = HouseController::Instance.get();
    if (spawnAnimal && house) house->SpawnAnimal(animalKey, stage, HouseController::defaultAnimalSpawnPos);
    engine::GameObject* object = house ? house->GetAnimalObject(animalKey) : nullptr;
    // Without a house, or with no object for this creature, the row keeps its buttons but has
    // nothing to watch.
    if (!object) return;
    animal = object->GetComponent<Animal>();
    if (auto* grown = object->GetComponent<GrownAnimal>()) {
        // Dropping the old subscription first keeps a repeated call from subscribing twice to the
        // same creature. An object without a GrownAnimal never gets here, which is why
        // ChangeAnimalStage drops the subscription itself before it switches stages.
        DropBodyStateSubscription();
        watched_ = grown;
        grown->BodyStateChangeEvent.Add(this, &PetsTestItem::PetsTestItem_BodyStateChangeEvent);
    }
}

// Rewrites the label as the key, a line break, then behaviour, body state and the name of the item
// in use. The last part is empty when the creature uses no item.
void PetsTestItem::PetsTestItem_BodyStateChangeEvent(Body, Body newState) {
    GrownAnimal* grown = watched_.get();
    if (!grown || !text) return;
    const CreatureItem* item = grown->interactingItem.get();
    text->SetText(animalKey + "\n" + BehaviourName(grown->behaviourState()) + " " + BodyName(newState) + " " +
                  (item ? item->gameObject()->name() : std::string()));
}

void PetsTestItem::ChangeAnimalStage(const std::string& key, AnimalStage stage) {
    AnimalManager* animals = AnimalManager::Instance.get();
    // Pressing the button of the present stage does nothing, so it does not spawn a second
    // creature.
    if (!animals || AnimalManager::GetAnimalStage(key) == stage) return;
    DropBodyStateSubscription();
    if (AnimalManager::GetAnimalStage(key) == AnimalStage::Locked) {
        // Counted before the unlock, so the number does not depend on whether the unlock changes
        // the count: with 3 creatures unlocked, this one becomes number 4.
        const int count = animals->GetUnlockedAnimalCount();
        animals->FakeUnlockAnimal(key, stage);
        AnimalManager::SetAnimalNumber(key, count + 1);
    }
    animals->SetAnimalStage(key, stage);
    if (stage != AnimalStage::Locked) {
        UpdateState(stage, true);
        return;
    }
    // Only a change to Locked reaches this point. The new stage is already set, and what remains
    // is to take the creature out of the house, if there is one.
    HouseController* house = HouseController::Instance.get();
    engine::GameObject* object = house ? house->GetAnimalObject(key) : nullptr;
    if (!object) return;
    if (auto* bed = dynamic_cast<NurseryBed*>(house->nurseryBed.get()))
        if (GenericBabySlot* slot = bed->GetBedSlotByAnimal(key)) {
            // The slot is emptied while the creature still exists, before the Destroy below.
            bed->NullSlot(*slot);
            // The bed's saved slots must not name a creature that is gone.
            bed->SaveData();
        }
    engine::Destroy(object);
    animal = nullptr;
}

void PetsTestItem::DropBodyStateSubscription() {
    if (GrownAnimal* grown = watched_.get())
        grown->BodyStateChangeEvent.Remove(this, &PetsTestItem::PetsTestItem_BodyStateChangeEvent);
    // Cleared even when the creature is already gone, so a second call finds nothing to remove.
    watched_ = nullptr;
}

void PetsTestItem::ClearSubscriptions() {
    // Runs from the tab's ClearPetsList and again from OnDestroy. The flag and the emptied
    // watched_ handle make the second run skip the event removals.
    if (subscribed_) AnimalManager::OnAnimalStateChanged.Remove(this, &PetsTestItem::AnimalManager_OnAnimalStateChanged);
    subscribed_ = false;
    DropBodyStateSubscription();
    for (engine::Button* button : {lockedButton.get(), eggButton.get(), babyButton.get(), kidButton.get(), adultButton.get()})
        if (button) button->onClick.RemoveAllListeners();
}

// Item row.

void ItemsTestItem::Init(ItemBase* houseItem, const std::string& itemKey) {
    item = houseItem;
    if (text) text->SetText(itemKey + " state: " + (houseItem && houseItem->IsLocked() ? "Locked" : "Unlocked"));
    if (unlockButton) OnClick(unlockButton.get(), this, [](ItemsTestItem& row) { row.UnlockItem(); });
    UpdateButtonColor();
}

// A missing item counts as not unlocked, so its button shows red.
void ItemsTestItem::UpdateButtonColor() { SetStateColour(unlockButton.get(), item && !item->IsLocked()); }

void ItemsTestItem::UnlockItem() {
    ItemBase* houseItem = item.get();
    ItemBox* box = houseItem ? houseItem->GetItemBox() : nullptr;
    // An item without a box has nothing to open, and is left as it is.
    if (!box) return;
    houseItem->gameObject()->SetActive(true);
    box->SetUnlocked();
    box->Destroy();
    // Comes after SetUnlocked because the colour is read back from the item's IsLocked. The label
    // is not rewritten and keeps the state from Init.
    UpdateButtonColor();
}

// Story row.

void StoryTimeTestItem::Init(const std::string& key, bool isFinished, bool isLive) {
    storyTime = key;
    if (text) text->SetText(key);
    if (startButton)
        OnClick(startButton.get(), this, [](StoryTimeTestItem& row) {
            if (StoryTimeManager* stories = StoryTimeManager::Instance.get()) stories->InitStoryTime(row.storyTime, nullptr, true);
        });
    if (finishedButton) {
        // A finished story has its button disabled and needs no event. An unfinished one
        // subscribes, so the button is also disabled when the story is finished by something other
        // than this row.
        if (isFinished) {
            finishedButton->SetInteractable(false);
        } else {
            OnClick(finishedButton.get(), this, [](StoryTimeTestItem& row) {
                if (RoomUnlockManager* rooms = RoomUnlockManager::Instance.get())
                    rooms->CheckForSceneUnlockDuringStorytime(row.storyTime);
                if (StoryTimeManager* stories = StoryTimeManager::Instance.get())
                    stories->SetStoryTimeAsFinished(row.storyTime);
            });
            StoryTimeManager::OnStoryTimeFinished.Add(this, &StoryTimeTestItem::OnStoryFinished);
            subscribed_ = true;
        }
    }
    if (!isLive && titleBackground) titleBackground->SetColor(kNotLive);
}

void StoryTimeTestItem::OnStoryFinished(std::string name) {
    // The event is shared by all stories, so other names must be ignored.
    if (name == storyTime && finishedButton) finishedButton->SetInteractable(false);
}

void StoryTimeTestItem::OnDestroy() {
    // The event is static and outlives the row. Removal is tied to the flag because rows of
    // finished stories, or without a Finish button, never subscribed.
    if (subscribed_) StoryTimeManager::OnStoryTimeFinished.Remove(this, &StoryTimeTestItem::OnStoryFinished);
    subscribed_ = false;
}

// Golf level row.

void GolfLevelTestItem::Init(const std::string& levelName, int number) {
    // This is the level's index in the game's level list, and PlayLevel passes it on unchanged;
    // the name is used for the label alone.
    levelNumber = number;
    if (text) text->SetText(levelName);
    if (playButton) OnClick(playButton.get(), this, [](GolfLevelTestItem& row) { row.PlayLevel(); });
}

void GolfLevelTestItem::PlayLevel() {
    if (Golf::GameManager* golf = Golf::GameManager::Instance.get()) golf->DebugLevelPlay(levelNumber);
}
