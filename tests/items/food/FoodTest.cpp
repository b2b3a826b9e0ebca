/*
 * Takes a piece of food through its whole life in a house: offered, reserved, walked to, eaten,
 * dropped, restored from a save or pulled off a shelf. The fixture puts a two-entry catalogue and
 * a HouseManager in place, then MakeFood builds an active piece, sets who may eat it and calls
 * Init with a position and key. Tests act on it through DeclareIntent, InvokeAction or the drag
 * calls and step time where a fall or a meal has to progress, while walks end when the test calls
 * Arrive on the creature's AI. The outcome is read from foodSlot, beingEaten and falling, and from
 * the records in HouseManager's collectablesData.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "creatures/ai/BehaviourSelector.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneLayout.h"
#include "house/HouseManager.h"
#include "items/HouseItemsBuilder.h"
#include "items/food/Food.h"
#include "items/food/FoodBuilder.h"
#include "items/food/FoodItemManager.h"
#include "items/food/FoodItemManagerData.h"
#include "items/fridge/FoodItemSlot.h"
#include "tests/support/GrownFixture.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;

/// Kids and adults with a stand-in AI in a house with an active area, and pieces of food made as
/// the house makes them.
class FoodTest : public GrownFixture {
protected:
    // The two flags after each sprite are kid, then adult: Apple is true, true, while Fish is
    // false, true and so for adults only.
    FoodTest() {
        foods = FoodItemManagerData::Create({{"Apple", {engine::Sprite::Create("items/apple", nullptr, {0, 0, 100, 100}), true, true}},
                                             {"Fish", {engine::Sprite::Create("items/fish", nullptr, {0, 0, 100, 100}), false, true}}});
        engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
    }
    // Instance is static and would outlive the fixture, so it is cleared before the next test
    // builds its own manager.
    ~FoodTest() override {
        HouseManager::Instance.reset();
    }
    // The kid and adult flags passed here decide who may eat the piece, even where the catalogue
    // entry of the key says otherwise. With the default key, false and true give an "Apple" that
    // kids are refused.
    Food* MakeFood(engine::Vec3 at, bool kid, bool adult, const std::string& key = "Apple") {
        Food* food = FoodBuilder::Make(nullptr, action, false);
        food->foodSlot.canEatKid = kid;
        food->foodSlot.canEatAdult = adult;
        food->gameObject()->SetActive(true);
        food->Init(at, key);
        return food;
    }

    // Default action values, used for every piece MakeFood builds.
    FoodActionData action;
    std::shared_ptr<FoodItemManagerData> foods;
};

// The last argument of CheckAvailability says whether reservations count: with true the owl is
// refused the cat's apple, with false it is accepted.
TEST_F(FoodTest, FoodIsOfferedOnlyToTheKindThatMayEatItAndKidsRespectEachOthersReservation) {
    Kid* kid = Make<Kid>("cat", {-2, 0, -1});
    Kid* other = Make<Kid>("owl", {-3, 0, -1});
    Adult* adult = Make<Adult>("fox", {2, 0, -1});
    Food* apple = MakeFood({0, 0, -1}, true, true);
    // Its key is "Apple" too; only the flags make this one adults' food.
    Food* fish = MakeFood({1, 0, -1}, false, true);
    const std::string target = Food::GET_EATEN;

    EXPECT_FALSE(fish->CheckAvailability(kid, target, true)) << "adults' food";
    EXPECT_TRUE(fish->CheckAvailability(adult, target, true));
    EXPECT_FALSE(apple->CheckAvailability(nullptr, target, true));
    fish->DeclareIntent(kid, target);
    EXPECT_TRUE(fish->foodSlot.IsFree()) << "a creature that may not eat it reserves nothing";

    apple->DeclareIntent(kid, target);
    EXPECT_EQ(apple->foodSlot.intendedAnimal.get(), kid);
    EXPECT_TRUE(apple->CheckAvailability(kid, target, true)) << "its own reservation";
    EXPECT_FALSE(apple->CheckAvailability(other, target, true)) << "another kid's reservation";
    EXPECT_TRUE(apple->CheckAvailability(other, target, false));
    EXPECT_TRUE(apple->CheckAvailability(adult, target, true)) << "adults do not look at reservations";
    apple->RemoveIntent(other);
    EXPECT_EQ(apple->foodSlot.intendedAnimal.get(), kid) << "only the kid's own intent goes";
    apple->RemoveIntent(kid);
    EXPECT_TRUE(apple->foodSlot.IsFree());

    // Not while held, falling or switched off.
    for (bool Food::*state : {&Food::dragging, &Food::falling}) {
        // One flag is set at a time and cleared again, so each is shown to block the food by
        // itself. Passing false below rules out a reservation as the reason for the refusal.
        apple->*state = true;
        EXPECT_FALSE(apple->CheckAvailability(adult, target, false));
        apple->*state = false;
    }
    // Comes last because activated is not put back.
    apple->activated = false;
    EXPECT_FALSE(apple->CheckAvailability(adult, target, false));
}

TEST_F(FoodTest, ARestoredPieceOfUnknownFoodIsLoggedAndEatenByNobody) {
    Kid* kid = Make<Kid>("cat", {-2, 0, -1});
    Adult* adult = Make<Adult>("fox", {2, 0, -1});
    // Goes through SpawnFood instead of MakeFood, so no flags are set by hand and the answer
    // depends on the missing catalogue entry alone.
    auto record = std::make_shared<CollectibleData>();
    record->type = CollectibleType::Food;
    record->key = "Pie";
    record->position = {0, 3, -1};
    Food* pie = house->SpawnFood(record);
    ASSERT_NE(pie, nullptr);
    EXPECT_TRUE(log.HasContaining("\"Pie\" is not in the food catalogue"));
    EXPECT_FALSE(pie->CheckAvailability(kid, Food::GET_EATEN, false));
    EXPECT_FALSE(pie->CheckAvailability(adult, Food::GET_EATEN, false));
    // The test never adds the record itself; the single entry comes from the spawn, which keeps a
    // record even when its key is unknown.
    EXPECT_EQ(HouseManager::Instance->collectablesData.size(), 1u) << "it stays saved as it was";
}

TEST_F(FoodTest, TheAIFindsFoodAroundACreatureButADroppedCreatureDoesNotLandOnIt) {
    Adult* adult = Make<Adult>("fox", {6, 0, -1});
    Food* apple = MakeFood({0, 0, -1}, true, true);
    StepFrames(1);
    const std::vector<ObjectOfInterest*> around = BehaviourSelector::GetSurroundingActions(adult);
    EXPECT_NE(std::find(around.begin(), around.end(), apple->FoodAction()), around.end());
    auto onFood = [](engine::Collider2D* hit) { return hit->gameObject()->GetComponentInParent<Food>() != nullptr; };
    const auto all = engine::Physics2D::OverlapPointAll({0, 0.5f}, engine::Layers::AllLayers);
    // Guards the last check: if the point missed the apple, finding no food there under the drop
    // mask would prove nothing.
    ASSERT_TRUE(std::any_of(all.begin(), all.end(), onFood)) << "the apple's outline covers the point";
    // The look for an item under a dropped creature, as the drop makes it.
    const int dropMask = ~engine::Layers::GetMask({"Animal", "Ignore Raycast"});
    const auto dropped = engine::Physics2D::OverlapPointAll({0, 0.5f}, dropMask);
    EXPECT_FALSE(std::any_of(dropped.begin(), dropped.end(), onFood)) << "food would hide the bed it lies on";
}

// Both walks share one list of ends, so a callback that ran twice would show up as an extra entry.
TEST_F(FoodTest, AFailedWalkGivesTheFoodUpOnceAndALaterWalkEatsIt) {
    Kid* kid = Make<Kid>("cat", {-3, 0, -1});
    kid->SetNeedValue(ANIMAL_NEEDS::HUNGER, 0);
    Food* apple = MakeFood({0, 0, -1}, true, false);
    ObjectOfInterest* eat = apple->FoodAction();
    ASSERT_NE(eat, nullptr);
    std::vector<bool> ends;
    eat->InvokeAction(kid, [&](bool success) { ends.push_back(success); });
    ASSERT_EQ(AI(kid).destinations.size(), 1u) << "the kid walks to the food";
    // The food lies at z -1 and the kid is sent half a unit further back: -1 + 0.5 = -0.5.
    EXPECT_FLOAT_EQ(AI(kid).destinations[0].z, -0.5f) << "just behind it";
    EXPECT_TRUE(apple->beingEaten);
    EXPECT_EQ(kid->interactingItem.get(), apple);
    // Even the eater itself is refused now. A mere reservation would still let its owner through,
    // so this shows that beingEaten blocks everybody.
    EXPECT_FALSE(eat->CheckAvailability(kid, true)) << "taken while the kid is on its way";

    AI(kid).Arrive(false);
    // The second arrival belongs to a walk that has already ended and must neither call back nor
    // release anything again.
    AI(kid).Arrive(false);
    EXPECT_EQ(ends, (std::vector<bool>{false}));
    EXPECT_TRUE(apple->activated);
    EXPECT_FALSE(apple->beingEaten);
    EXPECT_TRUE(apple->foodSlot.IsFree());
    EXPECT_EQ(kid->GetNeedValue(ANIMAL_NEEDS::HUNGER), 0);
    EXPECT_EQ(HouseManager::Instance->collectablesData.size(), 1u) << "still saved on the floor";

    // Eating destroys the piece, after which the raw pointer must not be used; the Ref turns false
    // instead.
    engine::Ref<Food> alive(apple);
    eat->InvokeAction(kid, [&](bool success) { ends.push_back(success); });
    AI(kid).Arrive(true);
    EXPECT_EQ(kid->bodyState(), Body::Eating);
    // The record goes as soon as eating starts, not when it ends, so from here on the piece is no
    // longer in the save.
    EXPECT_TRUE(HouseManager::Instance->collectablesData.empty());
    ASSERT_TRUE(StepUntil([&] { return ends.size() == 2; }, 60 * 20));
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    // The piece need not be gone at the moment of the callback, so it is looked at one frame
    // later.
    StepFrames(1);
    EXPECT_FALSE(alive) << "eaten food is gone";
    EXPECT_EQ(kid->GetNeedValue(ANIMAL_NEEDS::HUNGER), 100);
}

TEST_F(FoodTest, FoodWhoseEaterIsRemovedOnItsWayIsOfferedAgain) {
    Kid* kid = Make<Kid>("cat", {-3, 0, -1});
    Kid* next = Make<Kid>("owl", {3, 0, -1});
    Food* apple = MakeFood({0, 0, -1}, true, false);
    // No callback is given, which the action has to accept.
    apple->FoodAction()->InvokeAction(kid, nullptr);
    ASSERT_TRUE(apple->beingEaten);
    // Arrive is never called for this kid, so the food has to notice the loss of its eater without
    // any end of the walk.
    engine::Engine::Current().DestroyImmediate(kid->gameObject());
    StepFrames(1);
    EXPECT_FALSE(apple->beingEaten);
    EXPECT_TRUE(apple->foodSlot.IsFree());
    // Asked with reservations counting: a reservation left behind by the removed kid would make
    // this false.
    EXPECT_TRUE(apple->FoodAction()->CheckAvailability(next, true));
}

// Hunger is a fill level: at 50 an awake adult takes the fish, at 91 it is too full. The first two
// cases are refused when the drag ends, the third only after the creature has accepted.
TEST_F(FoodTest, FoodLetGoOverACreatureThatCannotEatItFalls) {
    // x 15 lies outside the house's active area: the creature takes the food but its action
    // cannot start there, so only the drag end's safety brings the food down.
    struct Case {
        const char* name;
        float x;
        int hunger;
        Body body;
        // Whether falling is already set when OnDragEnd returns.
        bool fallsAtOnce;
    };
    for (const Case& c : std::vector<Case>{{"asleep", 0, 50, Body::Sleeping, true},
                                           {"too full", 0, 91, Body::Idle, true},
                                           {"cannot start eating", 15, 50, Body::Idle, false}}) {
        Adult* adult = Make<Adult>("fox", {c.x, HouseController::GetFloorYFromZStatic(-1), -1});
        adult->SetNeedValue(ANIMAL_NEEDS::HUNGER, c.hunger);
        adult->ChangeBodyState(c.body);
        // Let go slightly above the creature and half a unit behind it, at z -1 + 0.5 = -0.5.
        Food* fish = MakeFood(adult->transform()->position() + engine::Vec3{0, 0.2f, 0.5f}, false, true, "Fish");
        fish->OnDragStart({0, 0, 0});
        fish->OnDragEnd({0, 0, 0});
        EXPECT_EQ(fish->falling, c.fallsAtOnce) << c.name;
        StepSeconds(0.15);
        // A short fall may already be over, so lying on the floor counts as well. The floor's
        // height depends on depth and is therefore taken at the fish's own z, with a small
        // tolerance.
        EXPECT_TRUE(fish->falling || fish->transform()->position().y <= HouseController::GetFloorYFromZStatic(fish->transform()->position().z) + 1e-3f)
            << c.name << ": on its way down after a tenth of a second";
        EXPECT_FALSE(fish->beingEaten) << c.name;
        EXPECT_TRUE(fish->foodSlot.IsFree()) << c.name;
        EXPECT_NE(adult->bodyState(), Body::Eating) << c.name;
        // The first two cases share x 0, so both objects must go before the next round or the next
        // fish could meet the old adult.
        engine::Engine::Current().DestroyImmediate(fish->gameObject());
        engine::Engine::Current().DestroyImmediate(adult->gameObject());
    }
}

TEST_F(FoodTest, FoodLetGoBehindFurnitureLandsInFrontOfItAndNeverNearerThanTheFrontLimit) {
    // A piece of furniture (an item with a collider) at depth 1, and a tall one at the front.
    auto furniture = [](float x, float z, float depth) {
        engine::GameObject* object = engine::GameObject::Create("Furniture");
        object->transform()->SetPosition({x, HouseController::GetFloorYFromZStatic(z), z});
        object->AddComponent<StubItem>();
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        // Three wide, the boxes at x 0 and x 6 reach to 1.5 and from 4.5, which leaves x 3 free
        // for the case that must not be moved.
        box->SetSize({3, 6, depth});
    };
    furniture(0, 1, 0.2f);
    furniture(6, -7, 0.2f);
    struct Case {
        float x, z;
        // Inclusive range for the final z; equal bounds demand that exact depth.
        float low, high;
    };
    // Smaller z is nearer the viewer. Let go at 0.9 or 0.5 by the piece at depth 1, food comes
    // forward to between -1 and 0; at -2 it is already clear and stays. By the tall piece at -7 it
    // stops at the limit, -7.75. At x 3 nothing stands in the way, so 0.9 is kept.
    for (const Case& c : {Case{0, 0.9f, -1, 0}, Case{0, 0.5f, -1, 0}, Case{0, -2, -2, -2}, Case{6, -6.5f, -7.75f, -7.75f},
                          Case{3, 0.9f, 0.9f, 0.9f}}) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.z));
        Food* apple = MakeFood({c.x, 1.5f, c.z}, true, true);
        apple->OnDragStart({0, 0, 0});
        // Position and dragTargetZ are set together after the drag has started, in place of the
        // finger's movement, so the release begins at the case's depth.
        apple->transform()->SetPosition({c.x, 1.5f, c.z});
        apple->dragTargetZ = c.z;
        // A cancelled drag has to bring the food down just as a finished one does.
        apple->OnDragCanceled({0, 0, 0});
        StepSeconds(1);
        const float z = apple->transform()->position().z;
        EXPECT_GE(z, c.low);
        EXPECT_LE(z, c.high);
        EXPECT_FALSE(apple->falling);
        EXPECT_NEAR(apple->data->position.z, z, 1e-4f) << "saved where it lies";
        engine::Engine::Current().DestroyImmediate(apple->gameObject());
    }
}

// A FoodItem is built from its key alone and looks up its sprite and eaters in the catalogue.
TEST_F(FoodTest, TheCatalogueHolderStaysOneAndFoodItemsReadWhoMayEatFromIt) {
    auto* holder = engine::GameObject::Create("FoodItemManager")->AddComponent<FoodItemManager>();
    // Held by a Ref because this holder is expected to be destroyed, and a raw pointer could not
    // show that.
    engine::Ref<FoodItemManager> second = engine::GameObject::Create("FoodItemManager")->AddComponent<FoodItemManager>();
    StepFrames(1);
    EXPECT_EQ(FoodItemManager::Instance.get(), holder);
    EXPECT_EQ(holder->Data(), foods.get()) << "the live catalogue";
    EXPECT_FALSE(second) << "a second holder goes";
    // "Stone" has no entry, which must give no sprite and no eaters rather than fail.
    FoodItem fish("Fish"), apple("Apple"), unknown("Stone");
    EXPECT_EQ(fish.Sprite()->name, "items/fish");
    EXPECT_FALSE(fish.EdibleByKid());
    EXPECT_TRUE(fish.EdibleByAdult());
    EXPECT_TRUE(apple.EdibleByKid());
    EXPECT_FALSE(unknown.Sprite());
    EXPECT_FALSE(unknown.EdibleByKid() || unknown.EdibleByAdult());
}

TEST_F(FoodTest, ShelfFoodCarriesTheLayoutsActionLockedUntilADragTakesOnePiece) {
    const SceneLayout layout(nlohmann::json::parse(R"({
        "food": {"action": {"baseScore": 7, "weightDistance": -2, "needs": {"HUNGER": 80, "FUN": 5}}},
        "fridge": {"position": [0, 0, 1], "shelves": [[0, 1, -0.1]]}})"),
                             "food test");
    HouseItemsBuilder::Build(layout, layout.root(), house);
    // Checked after the build, so errors met while the values were being read are counted too.
    EXPECT_EQ(layout.errorCount(), 0);
    ASSERT_TRUE(house->foodTemplate.has_value()) << "the house restores saved food with the same action";
    auto* shelf = engine::FindObjectOfType<FoodItemSlot>(true);
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(shelf->foodObject, nullptr);
    ObjectOfInterest* waiting = shelf->foodObject->FoodAction();
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->manualDisable) << "no creature goes for food on a shelf";
    EXPECT_EQ(waiting->GetObjectType(), OOI_TYPE::FOOD);
    EXPECT_EQ(waiting->TargetString(), Food::GET_EATEN);
    EXPECT_EQ(waiting->baseScore, 7);
    EXPECT_FLOAT_EQ(waiting->weight_distance, -2);
    // The layout names HUNGER first, but nlohmann::json keeps object keys sorted, so FUN comes out
    // ahead of it.
    EXPECT_EQ(waiting->parameterChanges, (std::vector<AnimalNeedKVP>{{ANIMAL_NEEDS::FUN, 5}, {ANIMAL_NEEDS::HUNGER, 80}}));

    // Fills the shelf by hand. Only the sprite is given, yet the piece taken below must have the
    // key "Fish", so the key has to be found through the sprite.
    shelf->ChangeSprite(foods->GetValue("Fish").sprite);
    shelf->spawnedItem = true;
    shelf->OnDragStart({0, 0, 0});
    // The first drag emptied the shelf, so this one must not produce a second piece.
    shelf->OnDragStart({0, 0, 0});
    ASSERT_EQ(house->foodItems.size(), 1u) << "one piece per filled shelf";
    Food* piece = shelf->lastTakenFood();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->foodSlot.foodKey, "Fish");
    EXPECT_TRUE(piece->foodSlot.canEatAdult);
    EXPECT_FALSE(piece->FoodAction()->manualDisable) << "taken, it is on offer";
    ASSERT_NE(shelf->foodObject, nullptr);
    // The shelf must not go on holding the piece it gave away, or changes to the shelf's template
    // would reach food already lying in the house.
    EXPECT_NE(shelf->foodObject.get(), piece);
    EXPECT_TRUE(shelf->foodObject->FoodAction()->manualDisable) << "the shelf's fresh template waits locked";
}

}  // namespace
