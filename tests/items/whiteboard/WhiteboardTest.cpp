/*
 * Tests a whiteboard on which adults draw a picture part by part and wipe it again, while kids add
 * doodles. One line of numbers describes the picture: which one, how many parts, then the variant
 * drawn for each part, with -1 for a part not drawn yet. The first tests cover that text alone;
 * the others build a board, run visits through ActivateDrawing and compare the saved text with the
 * transparency of the sprites. Saved text is read when the board is built, so it has to be set
 * before Build.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneLayout.h"
#include "items/whiteboard/Whiteboard.h"
#include "items/whiteboard/WhiteboardScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Stage = AnimalManager::AnimalStage;
using Drawing = Whiteboard::WhiteboardDrawing;

// Two pictures (one part, then three parts of one, two and one variants) and two doodles.
const char* kLayout = R"({"whiteboard": {"position": [0, 0, 2],
    "slots": [{"offset": [-1, 0, -1.2], "doodleOffset": [3, 0, -1]}],
    "drawings": [[[{"art": "a0"}]],
                 [[{"art": "b0", "offset": [-1, 2, 0]}], [{"art": "b1"}, {"art": "b1x"}], [{"art": "b2"}]]],
    "doodles": [{"art": "d0", "offset": [2.5, 1, 0]}, {"art": "d1", "offset": [3.5, 1.2, 0]}]}})";

TEST(WhiteboardDrawingTest, SavedTextReadsPadsAndWritesBack) {
    struct Case {
        const char* text;
        bool reads;
        const char* written;
        int variant, parts;
        bool complete;
    };
    // Missing parts are filled with -1 up to the count, so "1;3;0" becomes "1;3;0;-1;-1". An empty
    // text is a valid board without a picture, and "3;0" is complete because none of its parts is
    // missing. The last text fails because its number does not fit an int.
    const Case cases[] = {
        {"", true, "", -1, 0, false},
        {"1;3;0", true, "1;3;0;-1;-1", 1, 3, false},
        {"2;4;1;-1;0;-1", true, "2;4;1;-1;0;-1", 2, 4, false},
        {"0;2;1;0", true, "0;2;1;0", 0, 2, true},
        {"3;0", true, "3;0", 3, 0, true},
        {"7", true, "7", 7, 0, false},
        {"1;x;0", false, "", -1, 0, false},
        {"1;;0", false, "", -1, 0, false},
        {"1;-2", false, "", -1, 0, false},
        {"1;2;99999999999", false, "", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Drawing drawing;
        // Old content is put in first, to show that reading replaces it and that a failed reading
        // leaves it empty.
        drawing.drawingData = {5, 5};
        EXPECT_EQ(drawing.ParseData(c.text), c.reads);
        EXPECT_EQ(drawing.SerializeData(), c.written);
        EXPECT_EQ(drawing.Variant(), c.variant);
        EXPECT_EQ(drawing.PartCount(), c.parts);
        EXPECT_EQ(drawing.IsComplete(), c.complete);
    }
    Drawing drawing;
    drawing.SetUpNewDrawing(1, 3);
    EXPECT_EQ(drawing.SerializeData(), "1;3;-1;-1;-1");
    drawing.SetDrawingVariantData(1, 0);
    drawing.SetDrawingVariantData(0, 0);
    // Parts 0 and 1 are drawn, so the random choice has only 2 left. Once that is drawn too, -1
    // says that no part is free.
    EXPECT_EQ(drawing.GetRandomFreeStepIndex(), 2);
    drawing.SetDrawingVariantData(2, 1);
    EXPECT_EQ(drawing.GetRandomFreeStepIndex(), -1);
    // The list leaves out the first two numbers, which are the picture and the count.
    EXPECT_EQ(drawing.partVariantList(), (std::vector<int>{0, 0, 1}));
}

class WhiteboardTest : public GrownFixture {
protected:
    WhiteboardTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Adult);
    }
    Whiteboard* Build() {
        const SceneLayout layout(nlohmann::json::parse(kLayout), "test layout");
        Whiteboard* built = BuildWhiteboard(layout, layout.root()["whiteboard"], nullptr);
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
        return built;
    }
    std::shared_ptr<std::vector<bool>> Visit(GrownAnimal* animal) {
        auto results = std::make_shared<std::vector<bool>>();
        board->ActivateDrawing(animal, [results](GrownAnimal* who, bool ok) {
            results->push_back(ok);
            // Does what the creature's own action would do at its end: lets go of the board, then
            // announces the end.
            who->interactingItem = nullptr;
            AI(who).ActionEndEvent.Invoke();
        });
        return results;
    }
    /// One whole visit: the walk to the wall arrives at once.
    std::vector<bool> VisitToTheEnd(GrownAnimal* animal) {
        auto results = Visit(animal);
        EXPECT_TRUE(StepUntil([&] {
            // Repeated every step, because the walk may begin some frames into the visit.
            AI(animal).Arrive(true);
            return !results->empty();
        }, 200, 0.1f));
        return *results;
    }
    static float Alpha(engine::SpriteRenderer* picture) { return picture->color().a; }

    AnimalManager* manager;
    Whiteboard* board = nullptr;
};

TEST_F(WhiteboardTest, AdultsDrawPartByPartThenWipeTheWallBeforeTheFinishedPicture) {
    board = Build();
    EXPECT_TRUE(board->partRenderers.empty()) << "nothing saved: nothing made";
    // Board (0, 0, 2) plus the place's offset (-1, 0, -1.2) is (-1, 0, 0.8), so the fox is already
    // there and the time below is that of the stroke alone.
    Adult* fox = Make<Adult>("fox", {-1, 0, 0.8f});

    int frames = 0;
    auto results = Visit(fox);
    ASSERT_TRUE(StepUntil([&] { return ++frames, !results->empty(); }, 200, 0.1f));
    EXPECT_EQ(*results, std::vector<bool>{true});
    // At 0.1 s a frame, five seconds are about 50 frames; the margin allows for two frames around
    // the stroke.
    EXPECT_NEAR(frames * 0.1f, 1 / Whiteboard::FADE_SPEED, 0.25f) << "a stroke fades in over 5 s";
    // A new random picture with one random part drawn.
    Drawing saved;
    // "?" does not parse, so this also fails if nothing was saved.
    ASSERT_TRUE(saved.ParseData(SavedData::GetString(Whiteboard::SAVEDATA_KEY_WHITEBOARD, "?")));
    const int parts = saved.Variant() == 1 ? 3 : 1;
    EXPECT_EQ(saved.PartCount(), parts);
    // Counting starts behind the picture and the part count. One part is drawn, so a picture of
    // three has two left and a picture of one has none.
    EXPECT_EQ(std::count(saved.drawingData.begin() + 2, saved.drawingData.end(), -1), parts - 1);
    EXPECT_EQ(SavedData::GetString(Whiteboard::SAVEDATA_KEY_DOODLES, "?"), "");
    // Picture, part and variant are drawn at random, so the sprite is checked only when the choice
    // fell on the first part of the second picture, whose offset is known.
    if (saved.Variant() == 1 && saved.drawingData[2] == 0) {
        EXPECT_FLOAT_EQ(Alpha(board->PartRenderer(0)), 1);
        EXPECT_EQ(board->PartRenderer(0)->transform()->localPosition(), (engine::Vec3{-1, 2, 0}));
    }
    // The other parts, one a visit.
    for (int part = 1; part < parts; ++part) EXPECT_EQ(VisitToTheEnd(fox), std::vector<bool>{true});
    EXPECT_TRUE(board->currentDrawing.IsComplete());
    Kid* cat = Make<Kid>("cat", {-1, 0, 0.8f});
    EXPECT_EQ(VisitToTheEnd(cat), std::vector<bool>{true}) << "a kid at a finished picture doodles";
    ASSERT_EQ(board->doodles.size(), 1u);
    // A doodle just made stands at one fixed place; the offset from the layout is used only when
    // doodles are restored.
    EXPECT_EQ(board->DoodleRenderer(0)->transform()->localPosition(), Whiteboard::NEW_DOODLE_POSITION);
    EXPECT_EQ(SavedData::GetString(Whiteboard::SAVEDATA_KEY_DOODLES, "?"), std::to_string(board->doodles[0]));

    // An adult at a finished picture clears in two visits: the doodles go first and the picture
    // stays complete, then the picture goes and an empty text is saved.
    EXPECT_EQ(VisitToTheEnd(fox), std::vector<bool>{true});
    EXPECT_TRUE(board->doodles.empty()) << "the wall first";
    EXPECT_TRUE(board->currentDrawing.IsComplete());
    // The fade takes off a step each frame and may end slightly below zero.
    EXPECT_LE(Alpha(board->DoodleRenderer(0)), 0);
    EXPECT_EQ(VisitToTheEnd(fox), std::vector<bool>{true});
    EXPECT_EQ(SavedData::GetString(Whiteboard::SAVEDATA_KEY_WHITEBOARD, "?"), "") << "then the picture";
    EXPECT_LE(Alpha(board->PartRenderer(2)), 0);
    EXPECT_EQ(VisitToTheEnd(fox), std::vector<bool>{true});
    EXPECT_NE(board->currentDrawing.Variant(), -1) << "and a new picture is begun";
    // Neither the picture nor the count can be -1 here, so counting over the whole line finds just
    // the parts not drawn.
    EXPECT_EQ(std::count(board->currentDrawing.drawingData.begin(), board->currentDrawing.drawingData.end(), -1),
              board->currentDrawing.PartCount() - 1);
}

TEST_F(WhiteboardTest, TheSavedPictureAndDoodlesComeBackAndADamagedOneLeavesACleanBoard) {
    struct Case {
        const char* drawing;
        const char* doodles;
        std::vector<float> partAlphas;
        std::size_t doodleCount;
        bool error;
    };
    // A restored picture gets a sprite for each part, and the parts not drawn are fully
    // transparent: "1;3;0" gives 1, 0, 0. Text that does not fit the layout gives no sprites at
    // all, even when some of its numbers are good.
    const Case cases[] = {
        {"1;3;0", "1;0", {1, 0, 0}, 2, false},
        {"0;1;0", "", {1}, 0, false},
        {"", "", {}, 0, false},
        {"1;3;0;5;0", "", {}, 0, true},   // a variant the part does not have
        {"4;1;0", "", {}, 0, true},       // a picture the board does not have
        {"1;2;0;0", "", {}, 0, true},     // the wrong part count for the picture
        {"1;three;0", "0;9", {}, 0, true},
        {"", "0;x", {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drawing) + " | " + c.doodles);
        // Without this, an error from an earlier case would count for this one.
        log.Clear();
        SavedData::SetString(Whiteboard::SAVEDATA_KEY_WHITEBOARD, c.drawing);
        SavedData::SetString(Whiteboard::SAVEDATA_KEY_DOODLES, c.doodles);
        board = Build();
        ASSERT_EQ(board->partRenderers.size(), c.partAlphas.size());
        for (std::size_t k = 0; k < c.partAlphas.size(); ++k)
            EXPECT_FLOAT_EQ(Alpha(board->partRenderers[k].get()), c.partAlphas[k]) << "part " << k;
        EXPECT_EQ(board->doodles.size(), c.doodleCount);
        for (std::size_t i = 0; i < c.doodleCount; ++i) EXPECT_FLOAT_EQ(Alpha(board->doodleRenderers[i].get()), 1);
        EXPECT_EQ(log.HasContaining("do not fit the board's pictures") || log.HasContaining("does not fit the board's pictures"),
                  c.error)
            << log.Dump();
        // The saved order is kept: "1;0" puts doodle 1 first, so its offset is the one expected
        // here.
        if (c.doodleCount == 2)
            EXPECT_EQ(board->doodleRenderers[0]->transform()->localPosition(), (engine::Vec3{3.5f, 1.2f, 0}))
                << "restored doodles stand where their picture says";
        engine::DestroyImmediate(board->gameObject());
    }
}

TEST_F(WhiteboardTest, AnInterruptedStrokeEndsOnceAndKeepsItsPartWhileInterruptAllLeavesItAlone) {
    board = Build();
    Adult* fox = Make<Adult>("fox", {-1, 0, 0.8f});
    Adult* owl = Make<Adult>("owl", {-1, 0, 0.8f});
    for (bool instant : {true, false}) {
        SCOPED_TRACE(instant ? "instant" : "not instant");
        // This picture has one part with one variant, so the random choice is fixed and the saved
        // text is known. It also resets the finished picture of the first round, which the fox
        // would otherwise wipe.
        board->currentDrawing.SetUpNewDrawing(0, 1);
        auto results = Visit(fox);
        StepSeconds(1);
        EXPECT_FALSE(board->CheckAvailability(owl, Whiteboard::ACTIVATE_DRAWING, false)) << "one creature a place";
        int answered = 0;
        // A stroke ignores this call and taps alike. The callback is not called either, so a
        // caller must not wait for it here.
        board->InterruptAll(false, Whiteboard::ACTIVATE_DRAWING, [&] { ++answered; });
        EXPECT_EQ(answered, 0);
        board->OnClickStart({0, 0, 0});
        board->OnClickEnd({0, 0, 0});
        EXPECT_TRUE(results->empty());
        fox->GetInterrupted(instant, [&] { ++answered; });
        // An interruption that is not instant may need a few frames to end; this second gives it
        // the time.
        StepSeconds(1);
        EXPECT_EQ(*results, std::vector<bool>{false});
        EXPECT_EQ(answered, 1);
        // The part is entered and saved when the stroke begins, not when it has faded in. Cut
        // after about one of five seconds, the sprite is still partly transparent while the text
        // is already complete.
        EXPECT_EQ(SavedData::GetString(Whiteboard::SAVEDATA_KEY_WHITEBOARD, "?"), "0;1;0") << "the stroke counts as drawn";
        EXPECT_LT(Alpha(board->PartRenderer(0)), 1);
        EXPECT_TRUE(board->CheckAvailability(owl, Whiteboard::ACTIVATE_DRAWING, false));
        StepSeconds(2);
        // Two more seconds must not bring a second ending for the same visit.
        EXPECT_EQ(results->size(), 1u);
    }
    int answered = 0;
    board->Interrupt(owl, true, [&] { ++answered; });  // not at the board: logged, still answered
    // The answer comes even for a creature that is not here, so whoever interrupts can go on
    // without checking first.
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(log.Has("Whiteboard - Interrupt - owl is at no place of the board")) << log.Dump();
}

}  // namespace
