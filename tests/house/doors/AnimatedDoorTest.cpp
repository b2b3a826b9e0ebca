/*
 * Checks doors that open by squashing and shearing two sprite faces, with the horizontal and
 * vertical kinds compared side by side. AnimateDoor moves currentValue from 0 (closed) towards 1
 * (open) over a time, and UpdateDoorState turns that value into a visible face and shader values
 * by way of the curves. The kinds differ in three ways that the tests pin down: horizontal doors
 * write to the material they share, read their curves forwards and return to startValue when a
 * story finishes. Vertical doors use a material of their own, read the curves at 1 - value and
 * stay where they are.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "house/doors/AnimatedDoorHorizontal.h"
#include "house/doors/AnimatedDoorVertical.h"
#include "story/StoryTimeManager.h"
#include "house/HouseStoryTimeWorld.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class AnimatedDoorTest : public testsupport::EngineTest {
protected:
    /// A door whose scale curve runs from 1 (closed) through 0 at half open to -1 (open), so the
    /// shown face flips at 0.5; shear and the second shear follow the open amount.
    template <class Door>
    Door* MakeDoor(std::shared_ptr<Material> shared, float start = 0) {
        GameObject* object = GameObject::Create("Door");
        // Kept inactive while it is put together, so that the door starts up with its faces,
        // curves and startValue already in place. Activating it at the end is what sets the first
        // face and value.
        object->SetActive(false);
        auto face = [&](const char* name) {
            auto* renderer = GameObject::Create(name, object->transform())->AddComponent<SpriteRenderer>();
            // Both faces get the same material object, and so do two doors made with the same
            // argument. The sharing tests depend on that.
            renderer->SetSharedMaterial(shared);
            return renderer;
        };
        auto* door = object->AddComponent<Door>();
        door->closedDoor = face("Closed");
        door->openedDoor = face("Opened");
        door->startValue = start;
        // The two kinds swap the roles of their curves: a horizontal door scales by animX and
        // shears by animY and shearY, a vertical one scales by animY and shears by animX and
        // shearX. Pivots are set for horizontal doors alone.
        if constexpr (std::is_same_v<Door, AnimatedDoorHorizontal>) {
            door->animX = AnimationCurve::Linear(0, 1, 1, -1);
            door->animY = AnimationCurve::Linear(0, 0, 1, 0.4f);
            door->shearY = AnimationCurve::Linear(0, 0, 1, 0.2f);
            door->closedDoorPivot = 0;
            door->openedDoorPivot = 1;
        } else {
            // Read at 1 - value: closed (v = 1) has scale 1, fully open scale -1.
            door->animY = AnimationCurve::Linear(0, -1, 1, 1);
            // Since the curve is read at 1 - value, it falls from 0.4 to 0 so that the shear still
            // grows from 0 when closed to 0.4 when open.
            door->animX = AnimationCurve::Linear(0, 0.4f, 1, 0);
            door->shearX = AnimationCurve::Linear(0, 0.2f, 1, 0);
        }
        object->SetActive(true);
        return door;
    }
    // The faces are switched through their game objects' active flags, not through the renderers'
    // enabled state.
    static bool Shown(const Ref<Renderer>& face) { return face->gameObject()->activeSelf(); }
};

}  // namespace

TEST_F(AnimatedDoorTest, AnOverlongValueIsClampedAndReachedOverTheTimeWithOneCallback) {
    auto* door = MakeDoor<AnimatedDoorHorizontal>(std::make_shared<Material>());
    int calls = 0;
    door->AnimateDoor(1.5f, 1.0f, [&] { ++calls; });
    StepSeconds(0.5);
    // The target 1.5 is clamped to 1 before the move is spread over the second, so half the time
    // gives 0.5. Moving towards the unclamped target would give 0.75. The tolerance leaves room
    // for frame steps.
    EXPECT_NEAR(door->currentValue, 0.5f, 0.04f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(door->currentValue, 1.0f);
    EXPECT_EQ(calls, 1);
    // Another second after the end shows that the finished move does not call back again.
    StepSeconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatedDoorTest, StoryUnitsMoveADoorThroughTheStoryWorldAndAnObjectWithoutOneIsRefused) {
    auto* door = MakeDoor<AnimatedDoorHorizontal>(std::make_shared<Material>());
    // Installing the parts registers the IStoryDoors service fetched below. Story units pass a
    // game object and never name the door's class.
    HouseStoryTimeWorld::Parts().Install();
    IStoryDoors* doors = engine::Service<IStoryDoors>::Get();
    ASSERT_TRUE(doors);
    int calls = 0;
    EXPECT_TRUE(doors->AnimateDoor(door->gameObject(), 1, 0.5f, [&] { ++calls; }));
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(door->currentValue, 1.0f);
    EXPECT_EQ(calls, 1);
    // The wall has no animated door, so the call answers false and the story unit knows that no
    // move was started.
    EXPECT_FALSE(doors->AnimateDoor(GameObject::Create("Wall"), 1, 0.5f, [] {}));
}

TEST_F(AnimatedDoorTest, AZeroTimeJumpsAtOnceWithoutACallbackAndOnTheNextFrameWithOne) {
    auto* door = MakeDoor<AnimatedDoorHorizontal>(std::make_shared<Material>(), 0.8f);
    door->AnimateDoor(0, 0);
    // Without a callback the value changes inside the call, before any frame.
    EXPECT_FLOAT_EQ(door->currentValue, 0.0f);

    door->currentValue = 0.8f;
    int calls = 0;
    door->AnimateDoor(0, 0, [&] { ++calls; });
    // With a callback the jump waits for the next frame, so the caller gets control back before
    // its callback runs.
    EXPECT_FLOAT_EQ(door->currentValue, 0.8f);
    StepFrames(1);
    EXPECT_FLOAT_EQ(door->currentValue, 0.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatedDoorTest, ASecondMoveStartsFromTheValueReachedAndTheFirstWaiterIsReleased) {
    auto* door = MakeDoor<AnimatedDoorVertical>(std::make_shared<Material>());
    int first = 0, second = 0;
    door->AnimateDoor(1, 1, [&] { ++first; });
    StepSeconds(0.5);
    // About 0.5 at this point. The second move must start from here, not from either end of the
    // range.
    const float reached = door->currentValue;
    door->AnimateDoor(0, 1, [&] { ++second; });
    // A story unit waiting on the first move would otherwise wait for ever.
    EXPECT_EQ(first, 1);
    StepFrames(1);
    EXPECT_LT(door->currentValue, reached);
    // After one frame of a one-second move to 0, the value has lost a share of kFrame of where it
    // began.
    EXPECT_NEAR(door->currentValue, reached * (1 - kFrame), 0.02f);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(door->currentValue, 0.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AnimatedDoorTest, TheScaleSignPicksTheFaceAndTheShaderValues) {
    // Kept in a variable because a horizontal door writes its shader values to this very object,
    // where they are read back below.
    auto hShared = std::make_shared<Material>();
    auto* horizontal = MakeDoor<AnimatedDoorHorizontal>(hShared);
    EXPECT_TRUE(Shown(horizontal->closedDoor));
    EXPECT_FALSE(Shown(horizontal->openedDoor));
    horizontal->currentValue = 0.75f;  // scale -0.5: the opened face
    horizontal->UpdateDoorState();
    EXPECT_FALSE(Shown(horizontal->closedDoor));
    EXPECT_TRUE(Shown(horizontal->openedDoor));
    // At 0.75 the scale curve gives 1 - 2 * 0.75 = -0.5. The shader gets the size 0.5, and the
    // negative sign goes to the shears: 0.4 * 0.75 becomes -0.3 and 0.2 * 0.75 becomes -0.15. The
    // pivot is that of the opened face.
    EXPECT_FLOAT_EQ(hShared->GetFloat("_Scale"), 0.5f);
    EXPECT_FLOAT_EQ(hShared->GetFloat("_Shear"), -0.3f);
    EXPECT_FLOAT_EQ(hShared->GetFloat("_YShear"), -0.15f);
    EXPECT_EQ(hShared->GetInt("_PivotX"), 1);
    horizontal->currentValue = 0.5f;  // scale 0 counts as positive for the sign, but shows the opened face
    horizontal->UpdateDoorState();
    EXPECT_TRUE(Shown(horizontal->openedDoor));
    EXPECT_FLOAT_EQ(hShared->GetFloat("_Shear"), 0.2f);

    auto* vertical = MakeDoor<AnimatedDoorVertical>(std::make_shared<Material>());
    vertical->currentValue = 0.25f;  // read at 0.75: scale 0.5, the closed face
    vertical->UpdateDoorState();
    EXPECT_TRUE(Shown(vertical->closedDoor));
    EXPECT_FALSE(Shown(vertical->openedDoor));
    // A vertical door writes to the renderer's own material, so the values are read through
    // material(). At 0.75 on the falling curves the shear is 0.4 * 0.25 = 0.1 and the second one
    // 0.2 * 0.25 = 0.05.
    const auto& own = vertical->closedDoor->material();
    EXPECT_FLOAT_EQ(own->GetFloat("_Scale"), 0.5f);
    EXPECT_FLOAT_EQ(own->GetFloat("_Shear"), 0.1f);
    EXPECT_FLOAT_EQ(own->GetFloat("_XShear"), 0.05f);
    vertical->currentValue = 0.5f;  // scale exactly 0: neither face
    vertical->UpdateDoorState();
    EXPECT_FALSE(Shown(vertical->closedDoor));
    EXPECT_FALSE(Shown(vertical->openedDoor));
}

TEST_F(AnimatedDoorTest, HorizontalDoorsSharingAMaterialMoveTogetherVerticalDoorsNever) {
    auto shared = std::make_shared<Material>();
    auto* a = MakeDoor<AnimatedDoorHorizontal>(shared);
    auto* b = MakeDoor<AnimatedDoorHorizontal>(shared);
    a->currentValue = 0.25f;
    a->UpdateDoorState();
    EXPECT_EQ(b->closedDoor->sharedMaterial(), shared);
    // Only the first door was updated, yet the second one's material shows its scale of 1 - 2 *
    // 0.25 = 0.5.
    EXPECT_FLOAT_EQ(b->closedDoor->sharedMaterial()->GetFloat("_Scale"), 0.5f);

    auto verticalShared = std::make_shared<Material>();
    auto* c = MakeDoor<AnimatedDoorVertical>(verticalShared);
    auto* d = MakeDoor<AnimatedDoorVertical>(verticalShared);
    c->currentValue = 0.0f;
    c->UpdateDoorState();
    d->currentValue = 0.25f;
    d->UpdateDoorState();
    EXPECT_NE(c->closedDoor->material(), d->closedDoor->material());
    // Read after the other door's update, so a shared material would show 0.5 here.
    EXPECT_FLOAT_EQ(c->closedDoor->material()->GetFloat("_Scale"), 1.0f);
    EXPECT_FLOAT_EQ(d->closedDoor->material()->GetFloat("_Scale"), 0.5f);
}

TEST_F(AnimatedDoorTest, AReportedStoryFinishSnapsHorizontalDoorsBackAndLeavesVerticalOnes) {
    auto* horizontal = MakeDoor<AnimatedDoorHorizontal>(std::make_shared<Material>(), 0.1f);
    auto* vertical = MakeDoor<AnimatedDoorVertical>(std::make_shared<Material>(), 0.1f);
    EXPECT_FLOAT_EQ(horizontal->currentValue, 0.1f);
    // With no time and no callback both doors stand at 0.5 at once, away from their start of 0.1,
    // so a return to the start can be told from no change.
    horizontal->AnimateDoor(0.5f, 0);
    vertical->AnimateDoor(0.5f, 0);
    StoryTimeManager::OnStoryTimeFinished.Invoke("1_KitchenBreakfast");
    EXPECT_FLOAT_EQ(horizontal->currentValue, 0.1f);
    // The faces are refreshed with the value: at 0.1 the scale is 0.8, which shows the closed one.
    EXPECT_TRUE(Shown(horizontal->closedDoor));
    EXPECT_FLOAT_EQ(vertical->currentValue, 0.5f);

    // A destroyed door no longer listens.
    DestroyImmediate(horizontal->gameObject());
    StoryTimeManager::OnStoryTimeFinished.Invoke("2_LivingRoomSofa");
}
