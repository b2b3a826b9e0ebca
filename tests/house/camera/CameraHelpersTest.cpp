/*
 * Checks the small components that sit on or around the house camera: dead-zone hysteresis, axis
 * lock, screen fit, parallax, depth scaling and the inactive-area mask. Each test builds its own
 * bare objects, sets public fields right after AddComponent and then steps frames or calls the
 * component directly before reading the outcome. The hysteresis test alone needs touch input: a
 * scripted finger goes through TouchControls to a stub controller, which hands it a stub pet.
 * Screen and DepthScaler::offs are shared static state, so the order of steps matters where they
 * are used.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraFramingBody.h"
#include "engine/camera/Screen.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/physics/Collider.h"
#include "foundation/touch/IDraggable.h"
#include "foundation/touch/ISceneTouchController.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"
#include "house/camera/CameraHysteresis.h"
#include "house/camera/DepthScaler.h"
#include "house/camera/InactiveAreaMask.h"
#include "house/camera/LockCameraYZ.h"
#include "house/camera/Parallax.h"
#include "house/camera/ResizeHouseCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class Pet : public Behaviour, public IDraggable {
public:
    int GetPriority() override { return 0; }
    bool IsInterruptible(bool) override { return true; }
    void OnDragStart(Vec3) override {}
    void OnDragContinue(Vec3, TouchPhase) override {}
    void OnDragEnd(Vec3) override {}
    void OnDragCanceled(Vec3) override {}
    Transform* GetTransform() override { return transform(); }
};

// Hands every new finger the pet to drag.
class DragPetController : public ISceneTouchController {
public:
    Pet* pet = nullptr;
    // Filling dragObject is what lets IsDraggingObject(pet) turn true later. The pointer starts
    // null, so the test assigns the pet before the first press.
    void TouchBegin(TouchInput& t) override { t.dragObject = pet; }
    void TouchContinue(TouchInput&, TouchPhase) override {}
    void TouchEnd(TouchInput&) override {}
    void TouchCancel(TouchInput&) override {}
    void AssignDragObjectToTouch(TouchInput&, Transform*) override {}
    void ChangeTouchToCameraScroll(TouchInput&) override {}
};

using CameraHelpersTest = testsupport::EngineTest;

TEST_F(CameraHelpersTest, HysteresisResumesOnlyForAHeldDraggable) {
    auto script = std::make_shared<ScriptedInputProvider>();
    Input::SetProvider(script);
    auto* touches = GameObject::Create("touch")->AddComponent<TouchControls>();
    auto controller = std::make_shared<DragPetController>();
    touches->SetInterface(controller);

    GameObject* camObject = GameObject::Create("CM Follow");
    auto* camera = camObject->AddComponent<VirtualCamera>();
    camera->AddFramingBody().deadZoneWidth = 0.3f;
    auto* zone = camObject->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    // The trigger starts disabled because its state mirrors the dead zone: zone off while the dead
    // zone is active, on while it is suspended.
    zone->SetEnabled(false);
    auto* hysteresis = camObject->AddComponent<CameraHysteresis>();

    GameObject* petObject = GameObject::Create("pet");
    auto* petCollider = petObject->AddComponent<BoxCollider>();
    auto* pet = petObject->AddComponent<Pet>();
    auto* wallCollider = GameObject::Create("wall")->AddComponent<BoxCollider>();
    controller->pet = pet;
    StepFrames(1);
    // The component must hold the width of 0.3 before DeactivateDeadZone puts 1 into the framing
    // body, since 0.3 is the value expected back at the end.
    EXPECT_FLOAT_EQ(hysteresis->deadZoneWidth(), 0.3f);

    hysteresis->DeactivateDeadZone();
    EXPECT_FALSE(hysteresis->deadZoneActive);
    EXPECT_TRUE(zone->enabled());
    EXPECT_EQ(camera->framingBody()->deadZoneWidth, 1);

    // The trigger callback is called directly, so no colliders have to overlap and no physics step
    // is needed.
    hysteresis->OnTriggerEnter(wallCollider);  // not draggable
    hysteresis->OnTriggerEnter(petCollider);   // draggable, but no finger holds it
    EXPECT_FALSE(hysteresis->deadZoneActive);

    // A press reaches TouchBegin when a frame is stepped, and Hold keeps the finger down
    // afterwards. The assertion on the drag comes first, so a failure in the touch setup is not
    // mistaken for one in the hysteresis.
    script->Finger(0).Press({100, 100}).Hold();
    StepFrames(1);
    ASSERT_TRUE(touches->IsDraggingObject(pet));
    hysteresis->OnTriggerEnter(petCollider);
    EXPECT_TRUE(hysteresis->deadZoneActive);
    EXPECT_FALSE(zone->enabled());
    EXPECT_FLOAT_EQ(camera->framingBody()->deadZoneWidth, 0.3f);
}

TEST_F(CameraHelpersTest, LockCameraYZPinsAfterTheBodyStage) {
    GameObject* o = GameObject::Create("cam");
    o->transform()->SetPosition({3, 4, -5});
    auto* camera = o->AddComponent<VirtualCamera>();
    auto* lock = o->AddComponent<LockCameraYZ>();
    lock->lockY = true;
    lock->posY = 1;
    // The camera state is computed by a direct call, without stepping frames. Starting at (3, 4,
    // -5) with Y locked to 1, the result is (3, 1, -5): X passes through, and so does Z while
    // lockZ is unset.
    CameraState state = camera->UpdateCameraState(16.0f / 9.0f, 0.02f);
    EXPECT_EQ(state.rawPosition, (Vec3{3, 1, -5}));
    lock->lockZ = true;
    lock->posZ = -10;
    state = camera->UpdateCameraState(16.0f / 9.0f, 0.02f);
    EXPECT_EQ(state.rawPosition, (Vec3{3, 1, -10}));
}

TEST_F(CameraHelpersTest, ResizeHouseCameraFitsOnceToTheAspect) {
    Screen::SetResolution(2000, 1000);
    auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
    camera->orthographicSize = 6;
    camera->gameObject()->AddComponent<ResizeHouseCamera>();  // target 1 on a 2:1 screen
    // Three frames tell a single fit from a repeated one. The first fit gives 6 * 1 / 2 = 3;
    // fitting again on each frame would go on to 1.5 and 0.75.
    StepFrames(3);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
    // The resolution is static and would carry over into later tests.
    Screen::Reset();
}

TEST_F(CameraHelpersTest, ParallaxMovesByItsShareOfTheCamera) {
    GameObject* cam = GameObject::Create("cam");
    GameObject* layer = GameObject::Create("layer");
    layer->transform()->SetPosition({1, 2, 5});
    auto* parallax = layer->AddComponent<Parallax>();
    parallax->cam = cam->transform();
    parallax->parallaxStrength = 0.5f;
    // This frame lets the layer take its starting point while the camera is still at the origin.
    // The later camera move of (4, 0, -10) at strength 0.5 gives a dist of (2, 0, -5). The layer
    // goes from x 1 to 3 but keeps its depth of 5, although dist has a Z part.
    StepFrames(1);
    cam->transform()->SetPosition({4, 0, -10});
    StepFrames(1);
    EXPECT_EQ(layer->transform()->position(), (Vec3{3, 2, 5}));
    EXPECT_EQ(parallax->dist(), (Vec3{2, 0, -5}));
}

TEST_F(CameraHelpersTest, DepthScalerScalesByDepthAndStaggersOffsets) {
    // The cases fit a loss of 0.025 in scale per unit of depth: z 4 gives 1 - 0.1 = 0.9 and z -4
    // gives 1.1.
    struct Case { float z, scale; } cases[] = {{0, 1}, {4, 0.9f}, {-4, 1.1f}};
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create("food");
        o->transform()->SetPosition({0, 0, c.z});
        o->AddComponent<DepthScaler>();
        StepFrames(1);
        EXPECT_NEAR(o->transform()->localScale().x, c.scale, 1e-5f) << c.z;
        EXPECT_NEAR(o->transform()->localScale().z, c.scale, 1e-5f) << c.z;
    }

    // Zero here also means that the three food objects above, which leave incrementOffset alone,
    // did not advance the shared counter.
    int before = DepthScaler::offs;
    EXPECT_EQ(before, 0);  // every run starts over
    GameObject* objects[3];
    for (GameObject*& o : objects) {
        o = GameObject::Create("staggered");
        o->AddComponent<DepthScaler>()->incrementOffset = true;
    }
    StepFrames(1);
    // Each object takes the counter's value as its step and raises it by one, so the depths are 0,
    // 0.0001 and 0.0002 in creation order and the counter ends at 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(objects[i]->transform()->position().z, (before + i) * 0.0001f, 1e-7f) << i;
    EXPECT_EQ(DepthScaler::offs, before + 3);
}

TEST_F(CameraHelpersTest, InactiveAreaMaskShowsItsSpriteWhenCreated) {
    GameObject* o = GameObject::Create("mask");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->SetEnabled(false);
    // No frame is stepped afterwards, so the sprite has to be switched on during AddComponent
    // itself. The renderer is therefore added first.
    o->AddComponent<InactiveAreaMask>();
    EXPECT_TRUE(sprite->enabled());
}

}  // namespace
