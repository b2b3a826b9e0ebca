/*
 * Drives the colouring scene from a finger stroke to a stored picture, then checks the three
 * places that learn of it: the crafted items store, the frame's creations and award, and the
 * currency. PaintAndFinish holds the shared steps, and its instruction text decides which key the
 * creation is filed under. The remaining tests cover the size and scaling arithmetic and a save
 * attempted with no store present.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "minigames/drawing/TextureExtension.h"
#include "platform/DataFolder.h"
#include "tests/minigames/drawing/ColoringFixture.h"

using namespace engine;

namespace {

class ColoringSaveTest : public ColoringFixture {
protected:
    /// Opens the first picture, paints a stroke across its middle and presses Done.
    void PaintAndFinish(const std::string& instructions) {
        BuildScene(instructions);
        controller->drawingUI->ClickPicture(0, controller->spawnedTemplatesIndex.front());
        StepFrames(1);  // the window picks its first colour again at the end of the opening frame
        controller->SetDrawColor(Color(77 / 255.0f, 150 / 255.0f, 1, 1));
        const Vec2 centre = PictureCentre();
        // The script takes screen points, so both ends of the stroke go through the game camera.
        // It runs level for 6 world units, 0.2 below the picture's centre.
        const Vec3 a = controller->gameCamera->WorldToScreenPoint({centre.x - 3, centre.y - 0.2f, 0});
        const Vec3 b = controller->gameCamera->WorldToScreenPoint({centre.x + 3, centre.y - 0.2f, 0});
        script->Finger(0).Press({a.x, a.y}).Hold(1).MoveTo({b.x, b.y}, 12).Release();
        // The frames must cover the press, the hold, the 12-step move and the release; otherwise
        // Done would come in the middle of the stroke.
        StepFrames(16);
        // Overwrites the time played just before Done, so that the pay does not depend on how many
        // frames ran: 32 gives the 2 stars checked below.
        controller->gameTimer = 32;
        controller->Done();
        StepFrames(2);
    }
};

}  // namespace

TEST_F(ColoringSaveTest, ThePaintedPictureIsStoredAtTheSavedHeightAndItsFileReadsBackExactly) {
    PaintAndFinish("");
    ColoringSave* save = controller->save.get();
    ASSERT_GE(save->savedId, 0) << log.Dump();
    auto drawing = CraftedItemsManager::Instance->GetCraftedItemDrawing(save->savedId);
    ASSERT_NE(drawing, nullptr);
    auto texture = drawing->GetItemTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->height(), 256);
    EXPECT_EQ(texture->width(), ColoringSave::SavedWidth(save->imageWidth, save->imageHeight, 256));
    EXPECT_EQ(drawing->houseSpot, CraftedDrawing::NOT_HANGING);
    EXPECT_EQ(drawing->baseItemID, controller->pictureIndex);
    EXPECT_EQ(drawing->drawingTemplate, TemplateType::Picture);
    // The stroke is in the picture: blue across the middle, line art and white elsewhere.
    const Color32 middle = texture->pixels().At(texture->width() / 2 - 20, texture->height() / 2 - 5);
    EXPECT_GT(middle.b, 200);
    EXPECT_LT(middle.r, 120) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);

    // The file holds exactly those pixels.
    auto reread = CraftedItemsManager::LoadTexture(drawing->texturePath);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->image()->pixels(), texture->image()->pixels());

    EXPECT_EQ(frame->GetReceivedAward(), "craftedItem," + std::to_string(save->savedId));
    ASSERT_NE(frame->GetMinigameCreations("House"), nullptr);
    // With empty instructions there is no slot key, so the id is filed under "House".
    EXPECT_EQ(*frame->GetMinigameCreations("House"), (std::vector<int>{save->savedId}));
    EXPECT_EQ(manager->GetCurrencyAmount("star"), 2) << "32 s pay 2";
    EXPECT_TRUE(SceneTransitionManager::Instance->IsTransitionActive());
}

TEST_F(ColoringSaveTest, ASlotInstructionRecordsTheCreationUnderTheSlotAndDropsEarlierOnes) {
    // Leftovers from an earlier game: a creation under another key and an unpaid-looking award
    // text. Finishing with "3;0" must remove both, leaving id under "3" and the award text holding
    // just the crafted item.
    frame->AddMinigameCreation("House", 99, true);
    frame->SetReceivedAward("star,5;");
    PaintAndFinish("3;0");
    const int id = controller->save->savedId;
    ASSERT_GE(id, 0);
    EXPECT_EQ(frame->GetMinigameCreations("House"), nullptr);
    ASSERT_NE(frame->GetMinigameCreations("3"), nullptr);
    EXPECT_EQ(*frame->GetMinigameCreations("3"), (std::vector<int>{id}));
    EXPECT_EQ(frame->GetReceivedAward(), "craftedItem," + std::to_string(id));
}

TEST_F(ColoringSaveTest, SavedSizesKeepTheAspectAtHeight256AndScalingSamplesWithoutAHalfPixelOffset) {
    // The width is width * 256 / height: 1000 * 256 / 500 = 512 and 300 * 256 / 128 = 600, so
    // small pictures are scaled up too. 1024 * 256 / 768 is 341.33 and becomes 341.
    EXPECT_EQ(ColoringSave::SavedWidth(1000, 500, 256), 512);
    EXPECT_EQ(ColoringSave::SavedWidth(300, 128, 256), 600);
    EXPECT_EQ(ColoringSave::SavedWidth(1024, 768, 256), 341);

    Texture2D source("source", 2, 2);
    source.SetPixels32({{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}});
    source.Apply();
    auto scaled = TextureExtension::ScaleTexture(source, 4, 4);
    ASSERT_NE(scaled, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(scaled->pixels().At(x, y), Color32::From(source.pixels().Bilinear(x / 4.0f, y / 4.0f))) << x << "," << y;
    auto same = TextureExtension::ScaleTexture(source, 2, 2);
    EXPECT_EQ(same->format(), source.format());
    EXPECT_EQ(same->pixels().At(0, 0), source.pixels().At(0, 0));
    // A zero width yields a null texture, so callers have to check the result.
    EXPECT_EQ(TextureExtension::ScaleTexture(source, 0, 4), nullptr);
}

TEST_F(ColoringSaveTest, AStoreThatCannotWriteLeavesNothingForTheHouseToWaitFor) {
    BuildScene();
    controller->drawingUI->ClickPicture(0, 0);
    // The failure is produced by taking the store away after the picture is open. ConvertToImage
    // then answers -1, and neither a creation nor an award may be recorded, since the house would
    // look for a drawing that does not exist.
    CraftedItemsManager::Instance.reset();
    EXPECT_EQ(controller->save->ConvertToImage(), -1);
    EXPECT_EQ(frame->GetMinigameCreations("House"), nullptr);
    EXPECT_TRUE(frame->GetReceivedAward().empty());
}
