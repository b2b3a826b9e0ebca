/*
 * Checks the unit that shows a drawing the player chose as payment for the story. The fixture
 * stores one crafted drawing and has its services report that drawing's id as the chosen one. A
 * test then probes the picture object the unit hands out and looks at its name, place and
 * lifetime. The paid services must be the current ones when a graph runs, since the unit gets the
 * chosen ids from them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "items/store/CraftedItemBase.h"
#include "items/store/CraftedItemsManager.h"
#include "tests/support/SavedDataFixture.h"
#include "tests/story/units/StoryGraphRunner.h"

using namespace engine;
using storytest::Marks;
using storytest::Probed;

namespace {

/// Services whose story was paid with one drawing.
class PaidWithADrawing : public storytest::UnitTestServices {
public:
    std::vector<int> ChosenDrawings() const override { return chosen; }
    // Item ids in the order "Picture Index" counts them, from 0.
    std::vector<int> chosen;
};

class StoryPictureUnitsTest : public SavedDataFixture {
protected:
    StoryPictureUnitsTest() {
        SavedData::Init();
        services = GameObject::Create("PaidStory")->AddComponent<PaidWithADrawing>();
        // The runner is constructed before this body and has set its own services; this puts the
        // paid ones in their place.
        engine::Service<StoryTimeServices>::Set(services);
        store = GameObject::Create("CraftedItemsManager")->AddComponent<CraftedItemsManager>();
        auto drawing = std::make_shared<CraftedDrawing>();
        drawing->type = ItemType::Drawing;
        auto texture = std::make_shared<Texture2D>("drawn", 4, 3);
        texture->Fill(Color(0.2f, 0.6f, 1, 1));
        texture->Apply();
        drawing->SetItemTexture(texture);
        // The id given by the store is the only entry, so index 0 is valid and index 1 lies just
        // past the end.
        services->chosen = {store->AddCraftedItem(drawing, false)};
    }
    // The instance is static and would otherwise carry over into the next test.
    ~StoryPictureUnitsTest() override { CraftedItemsManager::Instance.reset(); }

    storytest::StoryGraphRunner runner;
    PaidWithADrawing* services = nullptr;
    CraftedItemsManager* store = nullptr;
};

}  // namespace

TEST_F(StoryPictureUnitsTest, TheChosenDrawingIsShownWhereTheStorySaysAndGoesAtItsEnd) {
    engine::Service<StoryTimeServices>::Set(services);
    runner.Run("GetSelectedPictureStoryTimeUnit", {{"Picture Index", 0}, {"Position", {1, 2, 0}}, {"Is Active", false}},
               {}, "Picture");
    ASSERT_EQ(Probed().size(), 1u);
    auto* picture = Probed()[0].AsObjectOf<GameObject>();
    ASSERT_NE(picture, nullptr);
    // The name joins the index and the item id: an id of 7 would give "Picture 0 7".
    EXPECT_EQ(picture->name(), "Picture 0 " + std::to_string(services->chosen[0]));
    EXPECT_EQ(picture->transform()->position(), (Vec3{1, 2, 0}));
    EXPECT_FALSE(picture->activeSelf());
    // The reference turns false once the object is destroyed, whereas the raw pointer could not be
    // tested after that.
    engine::Ref<GameObject> kept(picture);
    // Ended on the paid services, which were current when the picture was made; the frame step
    // lets the destruction take effect.
    services->EndStoryTime({});
    StepFrames(1);
    EXPECT_FALSE(kept);
}

TEST_F(StoryPictureUnitsTest, ADrawingBeyondTheChosenOnesShowsNothingAndTheStoryGoesOn) {
    engine::Service<StoryTimeServices>::Set(services);
    runner.Run("GetSelectedPictureStoryTimeUnit", {{"Picture Index", 1}}, {}, "Picture");
    ASSERT_EQ(Probed().size(), 1u);
    // The probe is still reached, so the unit goes on with a null picture instead of ending the
    // flow.
    EXPECT_EQ(Probed()[0].AsObject(), nullptr);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
}
