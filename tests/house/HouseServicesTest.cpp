/*
 * Asks a HouseController the questions that creatures, items and hats put to it: whether an animal
 * may go to a floor point, which house answers a lookup, what is being dragged and which slot hint
 * is free. The fixture clears the base class's area answer and adds four rooms, so the house's own
 * rule decides. Tests place creatures, change their drive, needs or the house's flags, then read
 * its answers and its hint pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/Adult.h"
#include "creatures/Kid.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "creatures/ISlotHints.h"
#include "engine/core/Service.h"
#include "house/HouseController.h"
#include "house/RoomData.h"
#include "house/hints/SlotHint.h"
#include "creatures/hats/HatController.h"
#include "items/IHouseForItems.h"
#include "items/framework/ItemBase.h"
#include "items/machines/AdultDropHints.h"
#include "items/framework/Slot.h"
#include "tests/support/GrownFixture.h"

using namespace engine;

namespace {

using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;
using Body = GrownAnimal::ANIMAL_BODY_STATE;

// A row of rooms like the house's, the bathroom still locked, under an active area from x -40 to 40.
class HouseServicesTest : public GrownFixture {
protected:
    HouseServicesTest() {
        engine::Service<IAreaAccess>::Clear(&anywhere);  // the house's own rule
        static_cast<BoxCollider*>(house->activeAreaConfiner.get())->SetSize({80, 20, 40});
        AddRoom("LivingRoom1", -38, -12, true);
        AddRoom("NurseryRoom", -12, 12, true);
        AddRoom("Kitchen", 12, 38, true);
        AddRoom("Bathroom", 38, 62, false);
    }
    // Centre and width both come from the two borders: the Kitchen from 12 to 38 gets its centre
    // at 25 and a width of 26. Neighbours given the same border touch without a gap.
    void AddRoom(const std::string& key, float minX, float maxX, bool open) {
        GameObject* object = GameObject::Create(key);
        object->transform()->SetPosition({(minX + maxX) * 0.5f, 0, 6});
        object->AddComponent<BoxCollider2D>()->SetSize({maxX - minX, 10});
        auto* room = object->AddComponent<RoomData>();
        room->roomUnlockData = {key, "START"};
        room->isActive = open;
        house->rooms.push_back(room);
    }
    // Derives y from z by the house's multiplier, so a test point lies on the sloped floor instead
    // of above or below it.
    static Vec3 Floor(float x, float z = -1) { return {x, z * HouseController::Y_POS_MULTIPLIER_VALUE, z}; }
};

TEST_F(HouseServicesTest, AKidKeepsToTheNurseryAndLivingRoomsAndNobodyGoesNearTheEdgesOrIntoALockedRoom) {
    Kid* kid = Make<Kid>("cat", Floor(0));
    Adult* adult = Make<Adult>("fox", Floor(2));
    struct Case {
        const char* what;
        GrownAnimal* animal;
        float x;
        bool expected;
    };
    // The area's edges are at 40 and -40: 37.7 leaves 2.3 and passes, 37.8 leaves 2.2 and fails,
    // so the limit lies between the two. The open rooms reach 38, so both points are still inside
    // one. At x 12 two open rooms meet, and yet the point is refused.
    const Case cases[] = {
        {"kid, nursery", kid, 5, true},
        {"kid, living room", kid, -20, true},
        {"kid, kitchen", kid, 20, false},
        {"adult, kitchen", adult, 20, true},
        {"adult, 2.3 inside the right edge", adult, 37.7f, true},
        {"adult, 2.2 inside the right edge", adult, 37.8f, false},
        {"adult, 2.2 inside the left edge", adult, -37.8f, false},
        {"adult, beyond the area", adult, 45, false},
        {"adult, on a room border", adult, 12, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(house->CheckHouseAreaAccessibility(c.animal, Floor(c.x)), c.expected) << c.what;

    // A locked room inside the active area stays shut; the tutorial's creature goes anywhere.
    static_cast<BoxCollider*>(house->activeAreaConfiner.get())->SetSize({120, 20, 40});
    // The area now ends at x 60, so 45 is well inside it and only the closed Bathroom, from 38 to
    // 62, can be the reason for the refusal.
    EXPECT_FALSE(house->CheckHouseAreaAccessibility(adult, Floor(45)));
    adult->ChangeBehaviourState(Drive::Tutorial);
    EXPECT_TRUE(house->CheckHouseAreaAccessibility(adult, Floor(45)));
}

TEST_F(HouseServicesTest, APointUnderADraggedCreatureIsRefusedAndIdleCreaturesMakeRoomForAPlacedOne) {
    Adult* held = Make<Adult>("fox", Floor(5));
    Adult* walker = Make<Adult>("cat", Floor(-5));
    held->ChangeBehaviourState(Drive::Manual);
    StepFrames(1);
    EXPECT_FALSE(house->CheckHouseAreaAccessibility(walker, Floor(5)));
    EXPECT_TRUE(house->CheckHouseAreaAccessibility(walker, Floor(8)));

    // A creature moved by a finger or by code may go anywhere, and an idle one standing there is
    // interrupted to make room; one busy in a story is left alone.
    auto* bench = GameObject::Create("Bench")->AddComponent<StubItem>();
    auto* storyBench = GameObject::Create("StoryBench")->AddComponent<StubItem>();
    Kid* story = Make<Kid>("owl", Floor(-20));
    // Both must be idling before the walker asks, or a missing interruption would say nothing
    // about the rule. The assert stops the test here if one of them is not.
    for (GrownAnimal* idler : {static_cast<GrownAnimal*>(held), static_cast<GrownAnimal*>(story)}) {
        idler->ChangeBehaviourState(Drive::AI);
        idler->IdleInPlace(true, 5, nullptr, false);
        ASSERT_EQ(idler->bodyState(), Body::Idle);
    }
    held->interactingItem = bench;
    story->interactingItem = storyBench;
    story->ChangeBehaviourState(Drive::Manual);
    walker->ChangeBehaviourState(Drive::Manual);
    EXPECT_TRUE(house->CheckHouseAreaAccessibility(walker, Floor(5)));
    EXPECT_EQ(bench->interrupts, 1);
    EXPECT_TRUE(house->CheckHouseAreaAccessibility(walker, Floor(-20)));
    EXPECT_EQ(storyBench->interrupts, 0);
    EXPECT_TRUE(house->CheckHouseAreaAccessibility(walker, Floor(50)));
}

TEST_F(HouseServicesTest, WithoutAStandInCreaturesAskTheHouse) {
    Kid* kid = Make<Kid>("cat", Floor(0));
    std::vector<bool> results;
    // The target is in the Kitchen, closed to kids. No frame runs before the check, so the refusal
    // has to reach the callback inside the WalkTo call, and just once.
    kid->WalkTo(Floor(20), [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(log.HasContaining("tried to access area unreachable by it"));
}

TEST_F(HouseServicesTest, TheNewestLiveHouseAnswersCreaturesAndItemsAndNoneAnswersOnceTheHousesAreGone) {
    // Demands all three services at once and tells the houses apart by slope: at z 2 a slope of
    // 0.5 must give y 1 from the creatures' and the items' side alike.
    auto answers = [](float slope) {
        const IHouseForCreatures* creatures = engine::Service<IHouseForCreatures>::Get();
        const IHouseForItems* items = engine::Service<IHouseForItems>::Get();
        return creatures && items && engine::Service<ISlotHints>::Get() && creatures->GetFloorYFromZ(2) == 2 * slope &&
               items->GetFloorYFromZ(2) == 2 * slope;
    };
    EXPECT_TRUE(answers(housefloor::LIVE_HOUSE_TANGENT));
    EXPECT_EQ(housefloor::LiveFloorYFromZ(2), 2 * housefloor::LIVE_HOUSE_TANGENT);

    auto* newer = GameObject::Create("House 2")->AddComponent<HouseController>();
    newer->Y_POS_MULTIPLIER = 0.5f;
    EXPECT_TRUE(answers(0.5f));
    DestroyImmediate(house->gameObject());  // the older house goes: the newer one still answers
    EXPECT_TRUE(answers(0.5f));

    // With the last house gone the lookups must give null and no dangling pointer, and the free
    // floor function falls back to its plain slope.
    DestroyImmediate(newer->gameObject());
    EXPECT_EQ(engine::Service<IHouseForCreatures>::Get(), nullptr);
    EXPECT_EQ(engine::Service<IHouseForItems>::Get(), nullptr);
    EXPECT_EQ(engine::Service<ISlotHints>::Get(), nullptr);
    EXPECT_EQ(housefloor::LiveFloorYFromZ(2), housefloor::GetFloorYFromZ(2)) << "the plain rule without a house";
}

TEST_F(HouseServicesTest, ADragStartSetsTheFlagsOfTheCreaturesStageAndKind) {
    Kid* kid = Make<Kid>("cat", Floor(0));
    Adult* bird = Make<Adult>("owl", Floor(3));
    bird->animalType = AnimalData::AnimalType::Bird;
    house->TrackAnimalDrag(kid);
    // Tracking the same kid again must not list it twice: the three calls in this test leave two
    // dragged animals.
    house->TrackAnimalDrag(kid);
    EXPECT_TRUE(house->isFluffinBeingDragged && house->isKidBeingDragged && house->isAnimalBeingDragged);
    EXPECT_FALSE(house->isAdultBeingDragged || house->isBirdBeingDragged);
    house->TrackAnimalDrag(bird);
    EXPECT_TRUE(house->isAdultBeingDragged && house->isBirdBeingDragged);
    EXPECT_EQ(house->draggedAnimals.size(), 2u);

    EXPECT_FALSE(house->DraggedAnimalsWantToSleep());
    // The limit is strict: 90 is still rested enough and 89 is not. The kid's energy is left as it
    // was, so the change in the answer comes from the bird alone.
    bird->SetNeedValue(ANIMAL_NEEDS::ENERGY, 90);
    EXPECT_FALSE(house->DraggedAnimalsWantToSleep());
    bird->SetNeedValue(ANIMAL_NEEDS::ENERGY, 89);
    EXPECT_TRUE(house->DraggedAnimalsWantToSleep());
}

TEST_F(HouseServicesTest, TheHintPoolHandsOutIdleHintsGrowsWhenAllShowAndHidesByItem) {
    // Three hints wait from the first frame.
    ASSERT_EQ(house->slotHints.size(), 3u);
    GameObject* bed = GameObject::Create("Bed");
    GameObject* sink = GameObject::Create("Sink");
    std::vector<SlotHint*> shown;
    // Each hint is shown before the next is asked for, since showing is what takes it out of the
    // idle ones. The first three go to the bed, and the fourth request finds none idle and makes
    // the pool grow to 4.
    for (int i = 0; i < 4; ++i) {
        SlotHint* hint = house->GetItemHint();
        ASSERT_NE(hint, nullptr);
        hint->ShowHint((i < 3 ? bed : sink)->transform(), nullptr, nullptr);
        shown.push_back(hint);
    }
    EXPECT_EQ(house->slotHints.size(), 4u);
    EXPECT_EQ(shown[3]->transform()->parent(), sink->transform());
    EXPECT_TRUE(shown[3]->animator->GetBool(SlotHint::HINT_ACTIVE));

    house->HideHints(bed->transform());
    EXPECT_FALSE(shown[0]->IsHintActive() || shown[1]->IsHintActive() || shown[2]->IsHintActive());
    EXPECT_FALSE(shown[0]->animator->GetBool(SlotHint::HINT_ACTIVE));
    EXPECT_TRUE(shown[3]->IsHintActive());
    // Hidden hints are used again; the pool never shrinks.
    EXPECT_EQ(house->GetItemHint(), shown[0]);
    EXPECT_EQ(house->slotHints.size(), 4u);

    // Only a showing hint's picture is drawn.
    StepFrames(1);
    EXPECT_FALSE(shown[0]->picture->enabled());
    EXPECT_TRUE(shown[3]->picture->enabled());
}

TEST_F(HouseServicesTest, TheSinksAndFridgesDropHintAndAHatsHeadHintComeFromThePool) {
    Adult* adult = Make<Adult>("fox", Floor(0));
    auto* sink = GameObject::Create("Sink")->AddComponent<StubItem>();
    ::SinkSlot place;
    place.positionOffset = {0, 2.5f, -0.3f};
    AdultDropHints hints;
    auto showingAt = [&](Transform* at) {
        int n = 0;
        for (const auto& hint : house->slotHints)
            if (hint && hint->IsHintActive() && hint->item.get() == at) ++n;
        return n;
    };
    hints.Update(*sink, place, sink->transform(), true);
    EXPECT_EQ(showingAt(sink->transform()), 0) << "no adult dragged";
    house->TrackAnimalDrag(adult);
    hints.Update(*sink, place, sink->transform(), true);
    // A repeated Update during the same drag must keep the hint it already has instead of taking
    // another from the pool.
    hints.Update(*sink, place, sink->transform(), true);
    EXPECT_EQ(showingAt(sink->transform()), 1);
    // Only the flag is lowered; the adult stays among the dragged animals. The next Update goes by
    // the flag and hides the hint.
    house->isAdultBeingDragged = false;
    hints.Update(*sink, place, sink->transform(), true);
    EXPECT_EQ(showingAt(sink->transform()), 0);

    GameObject* head = GameObject::Create("HatPoint", adult->transform());
    auto* hat = adult->gameObject()->AddComponent<HatController>();
    hat->hintObject = head->transform();
    hat->OnDragStart();
    EXPECT_EQ(showingAt(head->transform()), 1);
    hat->OnDragEnd();
    EXPECT_EQ(showingAt(head->transform()), 0);
}

TEST_F(HouseServicesTest, AHintSitsAtTheItemAtTheSlotsOffsetOrAtItsBoneScaledBackByTheItem) {
    GameObject* item = MakeSkeletonObject("item", "animals/cat");
    item->transform()->SetPosition({4, 0, 0});
    item->transform()->SetLocalScale({2, 2, 1});
    auto* skeleton = item->GetComponent<SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    SlotHint* hint = house->GetItemHint();

    hint->ShowHint(item->transform(), nullptr, nullptr);
    EXPECT_EQ(hint->transform()->localPosition(), Vec3::zero());

    ::Slot plain;
    plain.positionOffset = {1, 0.5f, -0.1f};
    // A slot without a bone uses its offset directly in the item's local space; the skeleton is
    // passed along but has no say, and the scale of 2 is not divided out.
    hint->ShowHint(item->transform(), &plain, skeleton);
    EXPECT_EQ(hint->transform()->localPosition(), plain.positionOffset);

    ::Slot boned = plain;
    boned.bone = "body";
    hint->ShowHint(item->transform(), &boned, skeleton);
    // The bone's world point plus the offset is brought into the item's space and then divided by
    // the scale once more. A point at world x 7 gives 7 - 4 = 3, halved by the transform to 1.5
    // and halved again to 0.75. The z scale is 1, so z stays.
    const Vec3 point = item->transform()->InverseTransformPoint(*skeleton->BoneWorldPosition("body") + boned.positionOffset);
    const Vec3 local = hint->transform()->localPosition();
    EXPECT_NEAR(local.x, point.x / 2, 1e-4f);
    EXPECT_NEAR(local.y, point.y / 2, 1e-4f);
    EXPECT_NEAR(local.z, point.z, 1e-4f);
    EXPECT_EQ(hint->item.get(), item->transform());
}

}  // namespace
