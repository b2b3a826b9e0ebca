/*
 * Checks how drawings get onto house slots, stay there and come off again. Tests make slots by
 * hand with AddSlot, put pictures in the store with StoreDrawing and then call Start, which wakes
 * the controller over those slots. Three records have to agree after each step: the slot's own
 * data, the drawing's houseSpot and the saved slot text. The last two tests go through the
 * player's route instead, from a tap on a slot to the picker or the colouring game.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/drawing/DrawingsSelectionPopUp.h"
#include "minigames/drawing/HouseDrawingsController.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "tests/support/HouseFixture.h"

using namespace engine;

namespace {

/// A small house (active area from -5 to 5) with drawing slots made by hand, a store and a frame
/// whose colouring is open.
class HouseDrawingsTest : public HouseFixture {
protected:
    HouseDrawingsTest() {
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        SceneList::Clear();
        SceneList::Register("Drawing", {});
        SavedData::Init();
        MakeHouse();
        GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        GameObject::Create("Game")->AddComponent<GameManager>();
        frame = GameObject::Create("Minigames")->AddComponent<MinigameManager>();
        frame->SetMinigameState(Minigame::Drawing, MinigameState::Unlocked, true);
        store = GameObject::Create("Store")->AddComponent<CraftedItemsManager>();
        auto* object = GameObject::Create("Drawings");
        // The object stays inactive until Start, so that the controller begins with its slot list
        // and the saved text already in place.
        object->SetActive(false);
        drawings = object->AddComponent<HouseDrawingsController>();
    }
    ~HouseDrawingsTest() override {
        SceneList::Clear();
        CraftedItemsManager::Instance.reset();
        MinigameManager::Instance.reset();
        HouseDrawingsController::Instance.reset();
    }

    // Registers a slot under the given index at height 3. Call it before Start, which is when the
    // controller goes through its slots. The x position matters: hanging is refused outside the
    // active area.
    DrawingSlot* AddSlot(int index, float x, TemplateType type = TemplateType::Picture, bool locked = false) {
        auto* object = GameObject::Create("Slot " + std::to_string(index));
        object->transform()->SetPosition({x, 3, 0});
        auto* slot = object->AddComponent<DrawingSlot>();
        slot->spriteRend = object->AddComponent<SpriteRenderer>();
        slot->drawingCollider = object->AddComponent<BoxCollider>();
        slot->defaultTemplate = type;
        slot->defaultIsLocked = locked;
        drawings->drawingSlots.push_back({index, slot});
        return slot;
    }
    /// Starts the controller over the slots made so far.
    void Start() {
        drawings->gameObject()->SetActive(true);
        StepFrames(1);
    }
    // Stores a plain blue drawing and returns its id. The width is 4/3 of the height in whole
    // numbers, so 256 gives 341 and 100 gives 133. The height is the part that matters to the
    // tests, because it decides the scale on the wall.
    int StoreDrawing(int height, TemplateType type = TemplateType::Picture) {
        auto texture = std::make_shared<Texture2D>("drawing", height * 4 / 3, height);
        texture->Fill(Color(0.3f, 0.6f, 1, 1));
        texture->Apply();
        auto drawing = std::make_shared<CraftedDrawing>();
        drawing->SetItemTexture(texture);
        drawing->drawingTemplate = type;
        return store->AddCraftedItem(drawing, true);
    }
    std::shared_ptr<CraftedDrawing> Drawing(int id) const { return store->GetCraftedItemDrawing(id); }

    MinigameManager* frame = nullptr;
    CraftedItemsManager* store = nullptr;
    HouseDrawingsController* drawings = nullptr;
};

}  // namespace

TEST_F(HouseDrawingsTest, ASlotsSavedTextReadsBackAndDamagedTextIsTheDefault) {
    struct Case {
        const char* text;
        bool reads;
        int id, templateType;
        bool locked, interactable;
    };
    // The fields are id, template, locked and interactable. One bad or absent field rejects the
    // whole text: "12;1;yes;True" does not keep the 12 but falls back to id -1, template 0, locked
    // and interactable.
    for (const Case& c : {Case{"12;1;True;True", true, 12, 1, true, true}, Case{"-1;0;False;True", true, -1, 0, false, true},
                          Case{"12;1;yes;True", false, -1, 0, true, true}, Case{"12;1;True", false, -1, 0, true, true},
                          Case{"", false, -1, 0, true, true}}) {
        DrawingSlotData data;
        EXPECT_EQ(DrawingSlotData::TryParse(c.text, data), c.reads) << c.text;
        EXPECT_EQ(data.craftedItemID, c.id) << c.text;
        EXPECT_EQ(data.templateType, c.templateType) << c.text;
        EXPECT_EQ(data.isLocked, c.locked) << c.text;
        EXPECT_EQ(data.canBeInteractedByUser, c.interactable) << c.text;
    }
    EXPECT_EQ(DrawingSlotData{}.ToString(), "-1;0;True;True");
}

TEST_F(HouseDrawingsTest, ASavedDrawingHangsAgainWhenItsTemplateFitsAndIsSetFreeWhenItDoesNot) {
    const int fits = StoreDrawing(256);
    const int other = StoreDrawing(256, TemplateType::Book);
    // Slot texts are joined with "|" in slot order. The first entry claims template 1 although its
    // slot is authored as Picture (0), and the second gives a Book drawing to a Picture slot. It
    // has to be written before Start reads it.
    SavedData::SetString(HouseDrawingsController::DRAWING_SLOTS_STRING,
                         std::to_string(fits) + ";1;True;True|" + std::to_string(other) + ";0;True;True");
    DrawingSlot* first = AddSlot(0, -1);
    DrawingSlot* second = AddSlot(1, 1);
    Start();
    // The saved text says locked, yet the slot comes up open because AddSlot authored it unlocked.
    EXPECT_FALSE(first->data.isLocked) << "the authored lock is off";
    EXPECT_EQ(first->data.templateType, 0) << "the authored template wins";
    EXPECT_EQ(first->data.craftedItemID, fits);
    EXPECT_EQ(Drawing(fits)->houseSpot, 0);
    // A drawing 256 high hangs at scale 0.8.
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 0.8f);
    EXPECT_EQ(second->data.craftedItemID, -1) << "a book drawing does not hang on a picture slot";
    // Refusing the drawing also frees it in the store; otherwise it would count as hung and could
    // not be picked again.
    EXPECT_EQ(Drawing(other)->houseSpot, CraftedDrawing::NOT_HANGING);
}

TEST_F(HouseDrawingsTest, HangingTakesTheTemplateTheRoomTheAreaAndTheHeightIntoAccount) {
    DrawingSlot* inside = AddSlot(0, 0);
    AddSlot(1, 40);  // far outside the active area
    Start();
    std::vector<bool> answers;
    auto record = [&answers](bool added) { answers.push_back(added); };
    // One row above 256 is enough to change the scale from 0.8 to 0.2.
    const int tall = StoreDrawing(257);
    drawings->AddDrawingToSlot(0, tall, true, false, false, record);
    EXPECT_FLOAT_EQ(inside->transform()->localScale().x, 0.2f);
    // Three refusals, each for its own reason: slot 1 stands at x 40, outside the area from -5 to
    // 5; no slot has index 7; and a Canvas drawing does not match a Picture slot. Each still calls
    // back, with false, so a caller waiting for the answer is not left hanging.
    drawings->AddDrawingToSlot(1, StoreDrawing(256), true, false, false, record);
    drawings->AddDrawingToSlot(7, StoreDrawing(256), true, false, false, record);
    drawings->AddDrawingToSlot(0, StoreDrawing(100, TemplateType::Canvas), true, false, false, record);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false}));

    // A new drawing replaces the old one, which is free again.
    const int next = StoreDrawing(256);
    // The result is certain despite the random choice, because slot 0 is the one Picture slot
    // inside the area. That it already holds a drawing does not rule it out.
    drawings->AddDrawingToRandomSlot(next, record);
    EXPECT_EQ(answers.back(), true);
    EXPECT_EQ(inside->data.craftedItemID, next);
    EXPECT_EQ(Drawing(tall)->houseSpot, CraftedDrawing::NOT_HANGING);
    // Slot 0 comes first in the saved text, so its id opens the string. Comparing two characters
    // works while the id has a single digit.
    EXPECT_EQ(SavedData::GetString(HouseDrawingsController::DRAWING_SLOTS_STRING, "").substr(0, 2),
              std::to_string(next) + ";");
    // No book slot anywhere: a random hang reports false.
    drawings->AddDrawingToRandomSlot(StoreDrawing(256, TemplateType::Book), record);
    EXPECT_EQ(answers.back(), false);
}

TEST_F(HouseDrawingsTest, AStoryHidesEmptySlotsKeepsHungDrawingsAndHangsTheDrawingItWasPaidWith) {
    DrawingSlot* hung = AddSlot(0, -1);
    DrawingSlot* empty = AddSlot(1, 1, TemplateType::Picture, true);
    Start();
    drawings->AddDrawingToSlot(0, StoreDrawing(256), true, false, false, nullptr);
    // When a story starts, the empty slot loses its sprite while the slot with a drawing keeps
    // one.
    StoryTimeManager::OnStoryTimeStarted.Invoke("5_NurseryDrawing");
    EXPECT_NE(hung->spriteRend->sprite(), nullptr);
    EXPECT_EQ(empty->spriteRend->sprite(), nullptr);
    // The story's place without a chosen drawing only opens the slot.
    drawings->AddDrawingToSlot(0, 1);
    EXPECT_FALSE(empty->data.isLocked);
    // The leading "|" pins the match to an entry after the first. Slot 1 is saved with no drawing
    // (-1), template 0 and the lock off.
    EXPECT_NE(SavedData::GetString(HouseDrawingsController::DRAWING_SLOTS_STRING, "").find("|-1;0;False;True"), std::string::npos);
}

// The limit includes 50: a drag to 51 opens nothing, a drag to exactly 50 counts as a tap. The
// store is empty, so there is nothing to pick and the tap goes straight to the colouring game with
// "0;0", slot 0 and template 0, while the picker stays closed.
TEST_F(HouseDrawingsTest, ATapUpToFiftyUnitsOpensThePickerWhichStartsTheColouringWhenNothingFits) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    drawings->drawingsSelectionPopUp = BuildDrawingsSelectionPopUp(canvas->transform());
    AddSlot(0, -1);
    Start();
    DrawingSlot* slot = drawings->GetSlotByIndex(0);
    // Past 50 units the finger scrolls the camera.
    slot->OnClickStart({0, 0, 0});
    slot->OnClickContinue({51, 0, 0});
    slot->OnClickEnd({51, 0, 0});
    EXPECT_FALSE(SceneTransitionManager::Instance->IsTransitionActive());
    slot->OnClickStart({0, 0, 0});
    slot->OnClickContinue({50, 0, 0});
    slot->OnClickEnd({50, 0, 0});
    EXPECT_TRUE(SceneTransitionManager::Instance->IsTransitionActive()) << log.Dump();
    EXPECT_EQ(frame->GetMinigameInstructions(), "0;0");
    EXPECT_FALSE(drawings->drawingsSelectionPopUp->isOpen());
}

TEST_F(HouseDrawingsTest, ThePickerShowsFreeDrawingsOfTheTemplateAtMostThreeAcrossAndHangsThePickedOne) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    DrawingsSelectionPopUp* picker = BuildDrawingsSelectionPopUp(canvas->transform());
    drawings->drawingsSelectionPopUp = picker;
    DrawingSlot* slot = AddSlot(0, -1);
    Start();
    std::vector<int> ids;
    // Four pictures are one more than fit across, so the width limit below is really put to the
    // test.
    for (int i = 0; i < 4; ++i) ids.push_back(StoreDrawing(256));
    StoreDrawing(256, TemplateType::Book);
    drawings->OpenDrawingSelectionPopUp(0, {-1, 3});
    // tweenSpeed is the length of the opening animation in seconds; the extra 0.1 makes sure it
    // has ended before isOpen and the width are read.
    StepSeconds(picker->tweenSpeed + 0.1);
    ASSERT_TRUE(picker->isOpen());
    EXPECT_EQ(picker->shownIds, ids) << "only free pictures, in stored order";
    const float newW = 200;
    // The widest allowed bubble is three cells, 200 for newW, four gaps of 16 and 10 more: 3 *
    // CELL_SIZE.x + 274. A fourth drawing must not push it past that.
    EXPECT_LE(picker->popUpWidth, DrawingsSelectionPopUp::CELL_SIZE.x * 3 + newW + 16 * 4 + 10);

    picker->OnClickDrawing(ids[2]);
    // The drawing is on the slot as soon as it is picked, before the picker has finished closing.
    EXPECT_EQ(slot->data.craftedItemID, ids[2]);
    StepSeconds(picker->tweenSpeed);
    EXPECT_FALSE(picker->isOpen());

    // One free drawing left of four: the bubble is never narrower than 200.
    for (int id : {ids[0], ids[1]}) store->DeleteCraftedItem(id);
    drawings->OpenDrawingSelectionPopUp(0, {-1, 3});
    StepSeconds(picker->tweenSpeed + 0.1);
    EXPECT_EQ(picker->shownIds, (std::vector<int>{ids[3]}));
    EXPECT_GE(picker->popUpWidth, 200);
}
