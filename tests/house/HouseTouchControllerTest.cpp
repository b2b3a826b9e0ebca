#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "creatures/Animal.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/physics/Collider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/IDraggable.h"
#include "foundation/touch/TouchControls.h"
#include "house/DraggableCameraSubscriptionHandler.h"
#include "house/HouseTouchController.h"
#include "house/camera/ActiveAreaConfinerController.h"
#include "house/camera/CameraController.h"
#include "house/camera/HouseCameraRig.h"
#include "tests/support/HouseFixture.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A creature that can be dragged; it records what its finger tells it.
class Pet : public Animal, public IDraggable {
public:
    bool interruptible = true;
    std::vector<std::string> calls;
    int continues = 0;
    std::string GetAnimalKey() override { return animalKey; }
    void GetInterrupted(bool, Callback callback) override {
        if (callback) callback();
    }
    int GetPriority() override { return 0; }
    bool IsInterruptible(bool) override { return interruptible; }
    void OnDragStart(Vec3) override { calls.push_back("start"); }
    void OnDragContinue(Vec3, TouchPhase) override { ++continues; }
    void OnDragEnd(Vec3) override { calls.push_back("end"); }
    void OnDragCanceled(Vec3) override { calls.push_back("cancel"); }
    Transform* GetTransform() override { return transform(); }
};

// A tappable item that cannot be dragged.
class Button : public Behaviour, public IClickable {
public:
    std::vector<std::string> calls;
    int GetPriority() override { return 0; }
    void OnClickStart(Vec3) override { calls.push_back("start"); }
    void OnClickContinue(Vec3) override {}
    void OnClickEnd(Vec3) override { calls.push_back("end"); }
    void OnClickCanceled(Vec3) override { calls.push_back("cancel"); }
    Transform* GetTransform() override { return transform(); }
};

using Calls = std::vector<std::string>;

// The house's rig over a 16:9 screen (one world unit is 100 pixels; the standard view is centred
// at (0, 0.8)), a house of two rooms spanning x -12 to 36, and the touch hub with the controller.
class HouseTouchControllerTest : public HouseFixture {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080);
        Camera* main = Camera::main();
        main->ResetAspect();
        main->orthographicSize = 5.4f;
        script = std::make_shared<ScriptedInputProvider>();
        Input::SetProvider(script);
        MakeRoom("NurseryRoom", -12, 12);
        MakeRoom("Kitchen", 12, 36);
        MakeHouse(0);
        // As tall as the house's walkable area, so the view rests at its authored height.
        auto* area = dynamic_cast<BoxCollider*>(house->activeAreaConfiner.get());
        area->SetCenter({0, 1.5f, 0});
        area->SetSize({10, 12, 40});
        auto parts = HouseCameraRig::Build();
        ASSERT_TRUE(parts) << log.Dump();
        rig = parts->controller;
        house->activeAreaConfinerController = parts->activeArea;
        house->totalAreaConfinerController = parts->totalArea;
        touches = GameObject::Create("TouchControls")->AddComponent<TouchControls>();
        controller = std::make_shared<HouseTouchController>();
        touches->SetInterface(controller);
        StepFrames(1);
    }
    void TearDown() override {
        CameraController::houseArea = nullptr;
        Input::SetProvider(nullptr);
        Screen::Reset();
    }

    // The screen pixel of a world point in the current view.
    static Vec2 ScreenOf(Vec3 world) {
        Vec3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    template <class T>
    T* Make(const std::string& name, Vec3 at, bool collider3D = true) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        if (collider3D)
            object->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        else
            object->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        return object->AddComponent<T>();
    }
    TouchInput* Record(int finger) const {
        for (const auto& [id, record] : touches->activeTouches())
            if (id == finger) return record.get();
        return nullptr;
    }
    VirtualCamera* Cam(int index) const { return rig->vCamList[index].get(); }
    float ViewX() const { return Camera::main()->transform()->position().x; }

    std::shared_ptr<ScriptedInputProvider> script;
    CameraController* rig = nullptr;
    TouchControls* touches = nullptr;
    std::shared_ptr<HouseTouchController> controller;
};

TEST_F(HouseTouchControllerTest, EmptyFloorScrollsTheViewWithinTheHouse) {
    rig->DisableConfiners();  // the finger's own limit, not the rig's
    script->Finger(0).Press({960, 540}).Hold().MoveBy({-300, 0}, 3);
    StepFrames(1);
    ASSERT_NE(Record(0), nullptr);
    EXPECT_EQ(Record(0)->type, TOUCH_TYPE::CAMERA_SCROLL);
    EXPECT_EQ(controller->scrollTouchOrder(), std::vector<int>{0});
    StepFrames(4);
    // Dragging the floor to the left moves the view right, one to one.
    EXPECT_NEAR(ViewX(), 3.0f, 1e-3f);
    EXPECT_NEAR(controller->posDelta().x, 1.0f, 1e-3f);

    // Never past the house's right edge: 36 less half the view's width (9.6).
    script->Finger(0).MoveBy({-4000, 0}, 2);
    StepFrames(2);
    EXPECT_NEAR(ViewX(), 26.4f, 1e-3f);
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::STANDARD));

    // A house narrower than the view keeps it at the left limit.
    auto* total = dynamic_cast<BoxCollider*>(house->houseTotalConfiner.get());
    total->SetCenter({0, 0, 0});
    total->SetSize({10, 10, 40});
    total->transform()->SetPosition({0, 0, 0});
    script->Finger(0).MoveBy({-100, 0}, 1).Release();
    StepFrames(2);
    EXPECT_NEAR(ViewX(), -5.0f + 9.6f, 1e-3f);
    EXPECT_TRUE(controller->scrollTouchOrder().empty());
    EXPECT_FALSE(controller->draggingCamera());
}

// A tap on an item that cannot be dragged scrolls while it travels; past 25 pixels the tap is off.
TEST_F(HouseTouchControllerTest, TapOnAnItemScrollsUntilItTravelsTooFar) {
    struct Case {
        float travel;
        Calls calls;
        float viewX;
    } cases[] = {
        {20, {"start", "end"}, 0.2f},
        {40, {"start", "cancel"}, 0.4f},  // scrolls on after the cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travel);
        Cam(CameraController::STANDARD)->transform()->SetPosition({0, 0.8f, -10});
        StepFrames(1);
        auto* button = Make<Button>("button", {0, 0.8f, -1});
        script->Finger(0).Press({960, 540}).Hold().MoveBy({-c.travel, 0}, static_cast<int>(c.travel / 10)).Release();
        StepFrames(4 + static_cast<int>(c.travel / 10));
        EXPECT_EQ(button->calls, c.calls);
        EXPECT_NEAR(ViewX(), c.viewX, 1e-3f);
        EXPECT_TRUE(controller->scrollTouchOrder().empty());
        engine->DestroyImmediate(button->gameObject());
    }
}

// A creature starts its drag once the finger has travelled past 25 pixels from on it, even if it
// has left the creature since; one that may not be interrupted lets the finger scroll instead.
TEST_F(HouseTouchControllerTest, DragStartsPast25PixelsFromOnTheCreature) {
    for (bool interruptible : {true, false}) {
        SCOPED_TRACE(interruptible);
        auto* pet = Make<Pet>("pet", {2, 0, -1});
        pet->interruptible = interruptible;
        const Vec2 at = ScreenOf({2, 0, -1});
        script->Finger(0).Press(at).Hold().MoveBy({20, 0}).MoveBy({40, 0});
        StepFrames(3);
        EXPECT_EQ(Record(0)->type, TOUCH_TYPE::CLICK);  // 20 px: still a tap
        StepFrames(1);                                   // 60 px, now beside the creature
        if (interruptible) {
            EXPECT_EQ(Record(0)->type, TOUCH_TYPE::OBJECT_DRAG);
            EXPECT_EQ(pet->calls, Calls{"start"});
            EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::FOLLOW));
            EXPECT_EQ(Cam(CameraController::FOLLOW)->follow(), pet->transform());
            EXPECT_TRUE(controller->isDraggingObjects());
        } else {
            EXPECT_EQ(Record(0)->type, TOUCH_TYPE::CAMERA_SCROLL);
            EXPECT_TRUE(pet->calls.empty());
            EXPECT_EQ(controller->scrollTouchOrder(), std::vector<int>{0});
            EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::STANDARD));
        }
        script->Finger(0).Release();
        StepFrames(1);
        EXPECT_EQ(pet->calls, interruptible ? Calls({"start", "end"}) : Calls{});
        EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::STANDARD));
        EXPECT_FALSE(controller->draggingObject());
        engine->DestroyImmediate(pet->gameObject());
    }
}

TEST_F(HouseTouchControllerTest, TwoDragsShareTheGroupCameraAndHandBackAsTheyEnd) {
    auto* cat = Make<Pet>("cat", {-2, 0, -1});
    auto* owl = Make<Pet>("owl", {2, 0, -1});
    owl->animalType = AnimalData::AnimalType::Bird;
    script->Finger(0).Press(ScreenOf({-2, 0, -1})).Hold().MoveBy({30, 0}).Hold(2).Release();
    script->Finger(1).Press(ScreenOf({2, 0, -1})).Hold().MoveBy({30, 0}).Hold(4).Release();
    StepFrames(3);
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::GROUP));
    EXPECT_EQ(rig->GetTargetGroupMembers(), (std::vector<Transform*>{cat->transform(), owl->transform()}));

    house->isFluffinBeingDragged = house->isKidBeingDragged = house->isAdultBeingDragged = true;
    house->isAnimalBeingDragged = house->isBirdBeingDragged = true;
    StepFrames(3);  // the cat is dropped
    EXPECT_EQ(cat->calls, (Calls{"start", "end"}));
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::FOLLOW));
    EXPECT_EQ(Cam(CameraController::FOLLOW)->follow(), owl->transform());
    EXPECT_TRUE(rig->GetTargetGroupMembers().empty());
    EXPECT_TRUE(house->isFluffinBeingDragged);
    EXPECT_TRUE(house->isBirdBeingDragged);
    EXPECT_FALSE(house->isAnimalBeingDragged);
    EXPECT_FALSE(house->isKidBeingDragged);
    EXPECT_FALSE(house->isAdultBeingDragged);

    StepFrames(3);  // and the owl
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::STANDARD));
    EXPECT_FALSE(house->isFluffinBeingDragged || house->isKidBeingDragged || house->isAdultBeingDragged ||
                 house->isAnimalBeingDragged || house->isBirdBeingDragged);
    EXPECT_FALSE(controller->draggingObject());
}

// A second finger scrolling while a creature is dragged takes the standard camera, and the
// creature travels with the view; when it lifts, the follow camera is back.
TEST_F(HouseTouchControllerTest, AScrollDuringADragCarriesTheCreatureWithTheView) {
    rig->DisableConfiners();
    auto* pet = Make<Pet>("pet", {2, 0, -1});
    script->Finger(0).Press(ScreenOf({2, 0, -1})).Hold().MoveBy({30, 0}).Hold(40).Release();
    script->Finger(1).Wait(3).Press({500, 540}).Hold().MoveBy({-300, 0}, 30).Hold(2).Release();
    StepFrames(3);
    ASSERT_EQ(rig->GetActiveCam(), Cam(CameraController::FOLLOW));
    StepFrames(22);
    // The moving finger made the standard camera live and carries the creature along.
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::STANDARD));
    EXPECT_EQ(pet->transform()->parent(), Cam(CameraController::STANDARD)->transform());
    const float offset = pet->transform()->position().x - ViewX();
    const float viewBefore = ViewX();
    StepFrames(10);
    EXPECT_NEAR(ViewX(), viewBefore + 1.0f, 1e-3f);
    EXPECT_NEAR(pet->transform()->position().x - ViewX(), offset, 1e-3f);
    StepFrames(3);  // the scroll finger lifts
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::FOLLOW));
    EXPECT_EQ(pet->transform()->parent(), Cam(CameraController::FOLLOW)->transform());
    StepFrames(10);  // and the dragging one
    EXPECT_EQ(pet->transform()->parent(), nullptr);
    EXPECT_EQ(rig->GetActiveCam(), Cam(CameraController::STANDARD));
}

TEST_F(HouseTouchControllerTest, OnlyTheLatestScrollingFingerMovesTheView) {
    rig->DisableConfiners();
    script->Finger(0).Press({400, 540}).Hold().MoveBy({-100, 0}).Hold(3).MoveBy({-100, 0}).Release();
    script->Finger(1).Press({1400, 540}).Hold(2).MoveBy({-100, 0}).Release();
    StepFrames(3);
    EXPECT_NEAR(ViewX(), 0, 1e-3f);  // finger 0 is not the latest
    StepFrames(2);
    EXPECT_NEAR(ViewX(), 1, 1e-3f);  // finger 1 is
    StepFrames(3);                   // finger 1 is gone: finger 0 takes over
    EXPECT_NEAR(ViewX(), 2, 1e-3f);
}

TEST_F(HouseTouchControllerTest, NoLiftedFingerStaysInTheScrollOrder) {
    // Touches switched off while a finger rests on a tappable item.
    auto* button = Make<Button>("button", {0, 0.8f, -1});
    script->Finger(0).Press({960, 540}).Hold(5).Release();
    StepFrames(2);
    EXPECT_EQ(controller->scrollTouchOrder(), std::vector<int>{0});
    touches->EnableTouches(false);
    EXPECT_EQ(button->calls, (Calls{"start", "cancel"}));
    EXPECT_TRUE(controller->scrollTouchOrder().empty());
    EXPECT_FALSE(controller->draggingCamera());
    touches->EnableTouches(true);
    StepFrames(6);

    // A finger handed to scrolling twice is listed once, so lifting it ends the scroll.
    script->Finger(1).Press({100, 100}).Hold(2).Release();
    StepFrames(2);
    touches->ChangeTouchToCameraScroll(*Record(1));
    touches->ChangeTouchToCameraScroll(*Record(1));
    EXPECT_EQ(controller->scrollTouchOrder(), std::vector<int>{1});
    StepFrames(2);
    EXPECT_TRUE(controller->scrollTouchOrder().empty());
    EXPECT_FALSE(controller->draggingCamera());
}

TEST_F(HouseTouchControllerTest, AnObjectHandedToTheFingerTakesItOver) {
    // A shelf being dragged hands out food: the shelf's drag is cancelled, the food's starts once.
    auto* shelf = Make<Pet>("shelf", {2, 0, -1});
    auto* food = Make<Pet>("food", {5, 0, -1});
    script->Finger(0).Press(ScreenOf({2, 0, -1})).Hold().MoveBy({30, 0}).Hold(3).Release();
    StepFrames(3);
    ASSERT_EQ(Record(0)->type, TOUCH_TYPE::OBJECT_DRAG);
    touches->AssignDragObjectToTouch(*Record(0), food->transform());
    EXPECT_EQ(shelf->calls, (Calls{"start", "cancel"}));
    EXPECT_EQ(food->calls, Calls{"start"});
    ASSERT_EQ(controller->draggingObjects().size(), 1u);
    EXPECT_EQ(controller->draggingObjects()[0].get(), food->transform());
    EXPECT_EQ(Cam(CameraController::FOLLOW)->follow(), food->transform());
    StepFrames(4);
    EXPECT_EQ(food->calls, (Calls{"start", "end"}));
    EXPECT_GT(food->continues, 0);
    EXPECT_EQ(shelf->continues, 0);

    // A bottle handed to a finger resting on its machine: the finger leaves the scroll and drags
    // the bottle once it has travelled far enough.
    auto* machine = Make<Button>("machine", {0, 0.8f, -1});
    script->Finger(1).Press(ScreenOf({0, 0.8f, -1})).Hold(2).MoveBy({30, 0}).Hold(2).Release();
    StepFrames(2);
    ASSERT_EQ(controller->scrollTouchOrder(), std::vector<int>{1});
    auto* bottle = Make<Pet>("bottle", {0, 0.8f, -1.5f});
    touches->AssignDragObjectToTouch(*Record(1), bottle->transform());
    EXPECT_TRUE(controller->scrollTouchOrder().empty());
    EXPECT_EQ(Record(1)->type, TOUCH_TYPE::CLICK);
    StepFrames(2);
    EXPECT_EQ(Record(1)->type, TOUCH_TYPE::OBJECT_DRAG);
    EXPECT_EQ(bottle->calls, Calls{"start"});
    EXPECT_EQ(machine->calls, (Calls{"start", "cancel"}));
}

// Picking is front first over 3D and 2D colliders, and stops once a draggable and a clickable are found.
TEST_F(HouseTouchControllerTest, PicksTheFrontmostDraggableAndClickable) {
    auto* sticker = Make<Button>("sticker", {0, 0.8f, -3}, false);  // 2D only, in front
    auto* pet = Make<Pet>("pet", {0, 0.8f, -1});
    auto* behind = Make<Button>("behind", {0, 0.8f, 1});
    script->Finger(0).Press({960, 540}).Hold(3);
    StepFrames(1);
    EXPECT_EQ(Record(0)->type, TOUCH_TYPE::CLICK);
    EXPECT_EQ(Record(0)->dragObject.get(), pet);
    EXPECT_EQ(Record(0)->clickObject.get(), sticker);
    EXPECT_EQ(sticker->calls, Calls{"start"});
    EXPECT_TRUE(behind->calls.empty());
    // With a draggable under it the finger does not scroll.
    EXPECT_TRUE(controller->scrollTouchOrder().empty());
}

TEST_F(HouseTouchControllerTest, TouchesOnTheInterfaceAreLeftToIt) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    GameObject* panel = GameObject::Create("Panel", canvasObject->transform());
    panel->AddComponent<Image>();
    RectTransform* rect = RectTransform::Ensure(panel);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* button = Make<Button>("button", {0, 0.8f, -1});
    script->Finger(0).Press({960, 540}).Hold().MoveBy({-300, 0}, 3).Release();
    StepFrames(1);
    EXPECT_EQ(Record(0)->type, TOUCH_TYPE::UI);
    StepFrames(5);
    EXPECT_TRUE(button->calls.empty());
    EXPECT_NEAR(ViewX(), 0, 1e-3f);
    EXPECT_TRUE(controller->scrollTouchOrder().empty());
}

TEST_F(HouseTouchControllerTest, DraggedObjectsUpdateAfterTheCamera) {
    auto* handler = GameObject::Create("Handler")->AddComponent<DraggableCameraSubscriptionHandler>();
    Ref<DraggableCameraSubscriptionHandler> second =
        GameObject::Create("Handler 2")->AddComponent<DraggableCameraSubscriptionHandler>();
    auto* cat = Make<Pet>("cat", {0, 0, -1});
    auto* owl = Make<Pet>("owl", {1, 0, -1});
    StepFrames(1);
    EXPECT_EQ(DraggableCameraSubscriptionHandler::Instance.get(), handler);
    EXPECT_FALSE(second);  // the second copy went with its object

    // Each action sees the view of its own frame.
    std::vector<float> seen;
    handler->SubscribeToCameraUpdate(cat, [&] { seen.push_back(ViewX()); });
    handler->SubscribeToCameraUpdate(cat, [&] { seen.push_back(100 + ViewX()); });
    EXPECT_TRUE(log.HasContaining("Attempted to subscribe a draggable (cat) to Camera update when already subscribed."));
    int owlRuns = 0;
    handler->SubscribeToCameraUpdate(owl, [&] {
        ++owlRuns;
        throw std::runtime_error("broken");
    });
    Cam(CameraController::STANDARD)->transform()->SetPosition({1.5f, 0.8f, -10});
    StepFrames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 101.5f, 1e-4f);
    EXPECT_NEAR(seen[1], 101.5f, 1e-4f);
    EXPECT_EQ(owlRuns, 1);  // dropped after its failure
    EXPECT_TRUE(log.HasContaining("Subscribed draggable object (owl) update exception caught."));
    EXPECT_FALSE(handler->IsSubscribed(owl));

    handler->UnsubscribeToCameraUpdate(owl);  // not registered: nothing
    SceneManager::sceneUnloaded.Invoke(nullptr);
    EXPECT_FALSE(handler->IsSubscribed(cat));
}

// Outside the house (the start screen's window) there is neither rig nor house controller: only
// the objects hear from their fingers.
using HouseTouchControllerAloneTest = testsupport::EngineTest;

TEST_F(HouseTouchControllerAloneTest, WithoutRigOrHouseOnlyTheObjectsAreTold) {
    Screen::SetResolution(1920, 1080);
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->transform()->SetPosition({0, 0, -10});
    main->AddComponent<Camera>()->orthographicSize = 5.4f;
    auto script = std::make_shared<ScriptedInputProvider>();
    Input::SetProvider(script);
    auto* touches = GameObject::Create("TouchControls")->AddComponent<TouchControls>();
    auto controller = std::make_shared<HouseTouchController>();
    touches->SetInterface(controller);
    GameObject* petObject = GameObject::Create("pet");
    petObject->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    auto* pet = petObject->AddComponent<Pet>();
    StepFrames(1);
    script->Finger(0).Press({960, 540}).Hold().MoveBy({30, 0}).Hold().Release();
    script->Finger(1).Press({100, 100}).Hold().MoveBy({-200, 0}, 2).Release();
    StepFrames(6);
    EXPECT_EQ(pet->calls, (Calls{"start", "end"}));
    EXPECT_GT(pet->continues, 0);
    EXPECT_FALSE(controller->isDraggingObjects());
    EXPECT_TRUE(controller->scrollTouchOrder().empty());
    EXPECT_NEAR(main->transform()->position().x, 0, 1e-4f);
    Input::SetProvider(nullptr);
    Screen::Reset();
}

}  // namespace
