/*
 * Puts saved creatures to use the furniture of an open house and takes a picture of each piece in
 * use. BuildHouse writes the save, builds the scene and opens the rooms. Creature then fetches a
 * saved animal by key, stops what it was doing and stands it near a piece. The tests call the
 * piece's Activate methods, step frames until a state shows that the use has begun, and hand over
 * to Save, which aims the camera and writes a PNG. The pictures are not compared with a reference:
 * the checks are on states, and on whether the image could be saved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "creatures/Adult.h"
#include "creatures/Kid.h"
#include "creatures/registry/AnimalManager.h"
#include "desktop/DesktopRunner.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "house/camera/CameraController.h"
#include "items/armchair/Armchair.h"
#include "items/babygym/BabyGym.h"
#include "items/ballpit/Ballpit.h"
#include "items/bear/BearToy.h"
#include "items/bench/BenchHall.h"
#include "items/bookshelf/Bookshelf.h"
#include "items/bubbles/BubbleMachine.h"
#include "items/airplane/ToyAirplane.h"
#include "items/massagechair/MassageChair.h"
#include "items/piano/Piano.h"
#include "items/plant/NurseryPlant.h"
#include "items/stroller/Stroller.h"
#include "items/switches/Lamp.h"
#include "items/whiteboard/Whiteboard.h"
#include "tests/support/EngineTest.h"

namespace {

using Stage = AnimalManager::AnimalStage;
using Body = GrownAnimal::ANIMAL_BODY_STATE;

/// The whole house from its content with every room open and grown creatures put to the
/// furniture by hand, drawn offscreen: one picture per piece in use.
class HouseFurnitureSceneTest : public testsupport::EngineTest {
protected:
    // SavedData is initialised here, ahead of the test body, because BuildHouse writes its keys
    // before the scene exists. The runner draws offscreen at 1280 by 720, so no visible window is
    // needed.
    HouseFurnitureSceneTest() {
        SavedData::Init();
        desktop::DesktopSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.offscreen = true;
        runner = desktop::DesktopRunner::Open(settings);
        runner->Attach(false);
    }
    // The manager singletons are static and would outlive the fixture, so they are reset by hand
    // to keep one test's animals and house out of the next. The runner goes first, while the
    // managers still exist.
    ~HouseFurnitureSceneTest() override {
        runner.reset();
        AnimalManager::Instance.reset();
        HouseManager::Instance.reset();
    }
    // Aims the camera at cameraX with fixed height and depth, steps two frames so the scene runs
    // with the new view, then draws and saves. Those two frames also advance the animations, so a
    // second Save in a row shows a slightly later moment.
    void Save(const std::string& name, float cameraX) {
        if (CameraController* rig = CameraController::Instance.get()) rig->InstantMoveCamera({cameraX, 1.5f, -10});
        StepFrames(2);
        runner->Draw();
        // Without the environment variable the pictures go to the test's own data directory.
        const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
        const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / name;
        EXPECT_TRUE(runner->SaveScreenshot(out.string()));
    }
    /// The house with every room open and the creatures of `stages` in it, held from their AI.
    void BuildHouse(const std::vector<std::pair<std::string, Stage>>& stages) {
        // The save is filled before BuildHouseScene so that the scene starts from a finished
        // tutorial and the listed creatures, instead of having them added to a running house.
        SavedData::SetInt("FirstTimePlaying", 0);
        SavedData::SetInt("Completed_Tutorial", 6);
        SavedData::SetString("nursery_lamp_unlocked", "1700000000");
        // Each creature is one integer entry, the animal prefix plus its key, holding its stage as
        // a number. A key left out here gives Creature nothing to rely on later.
        for (const auto& [key, stage] : stages)
            SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + key, static_cast<int>(stage));
        BuildHouseScene();
        StepFrames(5);
        house = HouseController::Instance.get();
        ASSERT_NE(house, nullptr);
        // The rooms are opened first and the active area is recalculated once after the last of
        // them, so that it takes in all four.
        for (const char* room : {"Kitchen", "LivingRoom1", "LivingRoom2", "Bathroom"}) house->SetRoomActive(room);
        house->RecalculateActiveArea();
        StepFrames(5);
    }
    // Returns the animal ready to be used by hand, or null when the house has no object for the
    // key or the object lacks a T. Asking for a Kid under a key saved as Adult is such a case, so
    // the tests assert the pointers before using them.
    template <class T>
    T* Creature(const std::string& key, engine::Vec3 at) {
        engine::GameObject* object = house->GetAnimalObject(key);
        T* animal = object ? object->GetComponent<T>() : nullptr;
        if (!animal) return nullptr;
        // The current action is broken off before the switch to Manual, so the animal does not
        // enter hand control halfway through something else.
        animal->GetInterrupted(true, nullptr);
        animal->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::Manual);
        // Only x and z of the requested point are used. The height comes from the floor at that
        // depth, so callers can add offsets to a piece's position without caring how high the
        // piece itself sits.
        animal->transform()->SetPosition({at.x, house->GetFloorYFromZ(at.z), at.z});
        StepFrames(2);
        return animal;
    }
    // Completion callback for uses whose end does not matter here; the tests poll the state of the
    // creature or the piece instead.
    static void Ignore(GrownAnimal*, bool) {}
    // Not owned. It is null until BuildHouse has run, and Creature dereferences it, so BuildHouse
    // has to come first in a test.
    HouseController* house = nullptr;
    std::unique_ptr<desktop::DesktopRunner> runner;
};

TEST_F(HouseFurnitureSceneTest, CreaturesUseTheBearTheArmchairAndTheBench) {
    BuildHouse({{"cat", Stage::Adult}, {"bunny", Stage::Kid}, {"puppy", Stage::Kid}, {"fox", Stage::Adult}});
    auto* bear = engine::FindObjectOfType<BearToy>();
    auto* chair = engine::FindObjectOfType<Armchair>();
    auto* bench = engine::FindObjectOfType<BenchHall>();
    ASSERT_TRUE(bear && chair && bench) << log.Dump();
    for (ItemBase* item : std::vector<ItemBase*>{bear, chair, bench})
        EXPECT_TRUE(item->renderer && item->renderer->gameObject()->activeInHierarchy()) << item->gameObject()->name();

    // Offsets are relative to the piece, so the test follows the furniture if the house content
    // moves it. The bunny starts 2.5 to the left and the cat 2.6 to the right, which keeps the two
    // apart.
    Kid* bunny = Creature<Kid>("bunny", bear->transform()->position() + engine::Vec3{-2.5f, 0, -1.5f});
    Adult* cat = Creature<Adult>("cat", bear->transform()->position() + engine::Vec3{2.6f, 0, -1.0f});
    ASSERT_TRUE(bunny && cat);
    bear->ActivateSleep(bunny, Ignore);
    bear->ActivatePoke(cat, Ignore);
    // Waiting for the state rather than a fixed time allows for the walk and the entry animation;
    // 600 steps is the limit before the test fails.
    ASSERT_TRUE(StepUntil([&] { return bunny->bodyState() == Body::Sleeping; }, 600));
    StepFrames(20);
    Save("furniture_bear.png", bear->transform()->position().x);

    Kid* puppy = Creature<Kid>("puppy", chair->transform()->position() + engine::Vec3{-2.5f, 0, -1.5f});
    Adult* fox = Creature<Adult>("fox", chair->transform()->position() + engine::Vec3{2.8f, 0, -0.8f});
    ASSERT_TRUE(puppy && fox);
    // The puppy must be asleep before the fox starts to swing, so that the picture shows both uses
    // at once.
    chair->ActivateSleep(puppy, Ignore);
    ASSERT_TRUE(StepUntil([&] { return puppy->bodyState() == Body::Sleeping; }, 600));
    chair->ActivateSwing(fox, Ignore);
    StepFrames(25);
    EXPECT_TRUE(chair->isSwinging);
    Save("furniture_armchair.png", chair->transform()->position().x + 1.5f);

    // Bunny and cat are still busy with the bear. They are interrupted and given two frames before
    // being placed at the bench, so the old use does not carry on beside the new one.
    bunny->GetInterrupted(true, nullptr);
    cat->GetInterrupted(true, nullptr);
    StepFrames(2);
    bunny->transform()->SetPosition(bench->transform()->position() + engine::Vec3{-1, 0, -1.5f});
    cat->transform()->SetPosition(bench->transform()->position() + engine::Vec3{1.5f, 0, -1.5f});
    bench->ActivateHideBehind(bunny, Ignore);
    bench->ActivateSleep(cat, Ignore);
    ASSERT_TRUE(StepUntil([&] { return cat->bodyState() == Body::Sleeping; }, 600));
    StepFrames(10);
    Save("furniture_bench.png", bench->transform()->position().x);
}

TEST_F(HouseFurnitureSceneTest, CreaturesUseThePianoTheAirplaneThePlantAndTheSwitches) {
    BuildHouse({{"cat", Stage::Adult}, {"bunny", Stage::Kid}, {"puppy", Stage::Kid}, {"fox", Stage::Adult}});
    auto* piano = engine::FindObjectOfType<Piano>();
    auto* plane = engine::FindObjectOfType<ToyAirplane>();
    auto* plant = engine::FindObjectOfType<NurseryPlant>();
    auto* lamp = engine::FindObjectOfType<Lamp>();
    auto* window = engine::FindObjectOfType<HouseWindow>();
    // On failure this prints one digit per piece in the order of the condition: 11011 means that
    // the plant is the one not found.
    ASSERT_TRUE(piano && plane && plant && lamp && window)
        << !!piano << !!plane << !!plant << !!lamp << !!window << log.Dump();

    Adult* cat = Creature<Adult>("cat", piano->transform()->position() + engine::Vec3{-2.3f, 0, -1.5f});
    Kid* bunny = Creature<Kid>("bunny", plane->transform()->position() + engine::Vec3{-1.5f, 0, -1.5f});
    Kid* puppy = Creature<Kid>("puppy", plane->transform()->position() + engine::Vec3{1.5f, 0, -1.5f});
    ASSERT_TRUE(cat && bunny && puppy);
    piano->ActivatePiano(cat, Ignore);
    plane->ActivateAirplane(bunny, Ignore);
    plane->ActivateAirplane(puppy, Ignore);
    // Boarding is recognised by the bunny's parent becoming the plane's body. The puppy's boarding
    // is not waited for.
    ASSERT_TRUE(StepUntil([&] { return plane->animator && bunny->transform()->parent() == plane->planeBodyTransform.get(); }, 600));
    StepFrames(40);
    // Both pictures come from the same run. Save steps two frames each time, so the plane is drawn
    // 42 frames after boarding was seen and the piano 44.
    Save("furniture_airplane.png", plane->transform()->position().x + 4);
    Save("furniture_piano.png", piano->transform()->position().x - 1);

    Adult* fox = Creature<Adult>("fox", plant->transform()->position() + engine::Vec3{1.5f, 0, -1.0f});
    ASSERT_TRUE(fox);
    // The plant already exists in the running scene, so the new entry is followed by an explicit
    // LoadBlossoms, and watering starts after that.
    SavedData::SetString(NurseryPlant::SAVEDATA_KEY, "1;3;-1");
    plant->LoadBlossoms();
    plant->ActivateWatering(fox, Ignore);
    StepFrames(40);
    lamp->ClickInteraction();  // the child switches the lamp off
    StepFrames(5);
    Save("furniture_plant_lamp.png", plant->transform()->position().x - 3);
    window->ChangeState();
    StepFrames(5);
    Save("furniture_window.png", window->transform()->position().x);
}

TEST_F(HouseFurnitureSceneTest, CreaturesUseTheBookshelfTheStrollerTheBallPitAndTheBabyGym) {
    BuildHouse({{"cat", Stage::Adult}, {"bunny", Stage::Kid}, {"puppy", Stage::Kid}, {"fox", Stage::Adult}});
    auto* shelf = engine::FindObjectOfType<Bookshelf>();
    auto* pram = engine::FindObjectOfType<Stroller>();
    auto* pit = engine::FindObjectOfType<Ballpit>();
    auto* gym = engine::FindObjectOfType<BabyGym>();
    ASSERT_TRUE(shelf && pram && pit && gym) << !!shelf << !!pram << !!pit << !!gym << log.Dump();
    EXPECT_FALSE(pit->balls.empty()) << "the pit's room is open: its balls are in it";

    Kid* bunny = Creature<Kid>("bunny", shelf->transform()->position() + engine::Vec3{-1.5f, 0, -1.5f});
    Adult* cat = Creature<Adult>("cat", pram->transform()->position() + engine::Vec3{2.3f, 0, -0.9f});
    Kid* puppy = Creature<Kid>("puppy", pram->transform()->position() + engine::Vec3{-2, 0, -1.5f});
    ASSERT_TRUE(bunny && cat && puppy);
    shelf->ActivateHanging(bunny, Ignore);
    pram->ActivateSleep(puppy, Ignore);
    ASSERT_TRUE(StepUntil([&] { return puppy->bodyState() == Body::Sleeping; }, 600));
    pram->ActivateSwing(cat, Ignore);
    StepFrames(40);
    // The midpoint puts both pieces in one picture: with the shelf at x 2 and the stroller at 6
    // the camera would go to 4.
    Save("furniture_bookshelf_stroller.png", (shelf->transform()->position().x + pram->transform()->position().x) / 2);

    // This offscreen house's camera stops short of the bathroom (the window's picture shows the
    // same), so the pit is carried, balls and all, into the toys' living room for its picture.
    pit->transform()->SetPosition({-44.8f, house->GetFloorYFromZ(0.2f), 0.2f});
    // The pit now stands elsewhere, so the active area is worked out again before a creature is
    // placed beside it.
    house->RecalculateActiveArea();
    StepSeconds(2);
    // Taken from the pit's new place: x is -44.8 - 2 = -46.8 and z is 0.2 - 1.5 = -1.3.
    Adult* fox = Creature<Adult>("fox", pit->transform()->position() + engine::Vec3{-2, 0, -1.5f});
    ASSERT_TRUE(fox);
    pit->ActivateBallpit(fox, Ignore);
    // Either state counts as the start of the use, so the wait does not depend on which of them a
    // step happens to catch.
    ASSERT_TRUE(StepUntil([&] { return fox->bodyState() == Body::Animating || fox->bodyState() == Body::Jumping; }, 600));
    StepFrames(70);
    Save("furniture_ballpit.png", pit->transform()->position().x);

    bunny->GetInterrupted(true, nullptr);
    cat->GetInterrupted(true, nullptr);
    StepFrames(2);
    // The gym is given a carried creature, not a walking one: the state is set to Dragging first,
    // then the bunny is placed one unit above the gym, and then the interaction starts.
    bunny->ChangeBodyState(Body::Dragging);
    bunny->transform()->SetPosition(gym->transform()->position() + engine::Vec3{0, 1, -0.3f});
    gym->ActivateKidInteraction(bunny, Ignore);
    // The adult joins only after the kid has played a turn, so the gym is already in use when the
    // second interaction begins.
    ASSERT_TRUE(StepUntil([&] { return !gym->turnsPlayed().empty(); }, 600));
    cat->ChangeBodyState(Body::Dragging);
    cat->transform()->SetPosition(gym->transform()->position() + engine::Vec3{2.3f, 1, -1});
    gym->ActivateAdultInteraction(cat, Ignore);
    ASSERT_TRUE(StepUntil([&] { return gym->isActiveAdult; }, 600));
    StepFrames(20);
    Save("furniture_babygym.png", gym->transform()->position().x + 3);
}

TEST_F(HouseFurnitureSceneTest, CreaturesUseTheWhiteboardTheMassageChairAndTheBubbleMachine) {
    BuildHouse({{"cat", Stage::Adult}, {"bunny", Stage::Kid}, {"fox", Stage::Adult}});
    auto* board = engine::FindObjectOfType<Whiteboard>();
    auto* chair = engine::FindObjectOfType<MassageChair>();
    auto* bubbles = engine::FindObjectOfType<BubbleMachine>();
    ASSERT_TRUE(board && chair && bubbles) << !!board << !!chair << !!bubbles << log.Dump();

    // A picture is drawn part by part, and a kid scribbles on the wall beside it.
    Adult* cat = Creature<Adult>("cat", board->transform()->position() + engine::Vec3{-1.7f, 0, -1.3f});
    Kid* bunny = Creature<Kid>("bunny", board->transform()->position() + engine::Vec3{-1.7f, 0, -1.3f});
    ASSERT_TRUE(cat && bunny);
    // Counts finished drawings through the callback. It must reach 1 after the first pass and 2
    // after the second, so the cat is not sent again before its previous visit has ended.
    int visits = 0;
    for (int part = 0; part < 2; ++part) {
        board->ActivateDrawing(cat, [&](GrownAnimal*, bool) { ++visits; });
        ASSERT_TRUE(StepUntil([&] { return visits == part + 1; }, 900));
    }
    // Sets the drawing to exactly two entries, whatever length it had, to match the two parts
    // drawn above before the bunny takes its turn.
    board->currentDrawing.drawingData.resize(2);
    board->ActivateDrawing(bunny, [&](GrownAnimal*, bool) { ++visits; });
    StepSeconds(2.5f);
    Save("furniture_whiteboard.png", board->transform()->position().x + 1);

    // The bathroom's pieces are carried into the toys' living room, which this camera reaches.
    bunny->GetInterrupted(true, nullptr);
    // The places below follow from this one: the fox starts at x -46.2 - 2 = -48.2 and the cat at
    // -46.2 + 4 = -42.2, one on each side of the chair.
    chair->transform()->SetPosition({-46.2f, house->GetFloorYFromZ(0.8f), 0.8f});
    house->RecalculateActiveArea();
    StepFrames(2);
    Adult* fox = Creature<Adult>("fox", chair->transform()->position() + engine::Vec3{-2, 0, -1.5f});
    cat->GetInterrupted(true, nullptr);
    StepFrames(2);
    cat = Creature<Adult>("cat", chair->transform()->position() + engine::Vec3{4, 0, -1.5f});
    ASSERT_TRUE(fox && cat);
    chair->ActivateChair(fox, Ignore);
    chair->ActivateFPM(cat, Ignore);
    ASSERT_TRUE(StepUntil([&] { return chair->massaging(); }, 900));
    StepFrames(30);
    Save("furniture_massage_chair.png", chair->transform()->position().x + 1.2f);
    fox->GetInterrupted(true, nullptr);
    StepSeconds(3);
    // Clears the spot: the bubble machine is put at the same x of -46.2 next. The fox was
    // interrupted three seconds earlier, so the chair is not moved from under a running massage.
    chair->transform()->SetPosition({41.2f, house->GetFloorYFromZ(0.8f), 0.8f});

    bubbles->transform()->SetPosition({-46.2f, house->GetFloorYFromZ(1.0f), 1.0f});
    house->RecalculateActiveArea();
    cat = Creature<Adult>("cat", bubbles->transform()->position() + engine::Vec3{-2, 0, -1.5f});
    ASSERT_TRUE(cat);
    bubbles->ActivateFPM(cat, Ignore);
    // Running is only the beginning; eight more seconds pass so that the picture shows the machine
    // well into its work.
    ASSERT_TRUE(StepUntil([&] { return bubbles->running(); }, 900));
    StepSeconds(8);
    Save("furniture_bubble_machine.png", bubbles->transform()->position().x);
}

}  // namespace
