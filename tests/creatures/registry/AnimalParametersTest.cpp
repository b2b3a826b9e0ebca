/*
 * Checks the numbers that set a creature's daily rhythm and needs, and the height at which a
 * placed creature stands. Sleep, active and cycle values come from a table whose row is the
 * creature's unlock number and whose column is its stage, both read from saved data. Needs live in
 * memory and are held between 0 and 100. The floor test compares floats exactly, because two
 * nearly equal constants must stay distinct.
 */
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalEditModeFlooring.h"
#include "creatures/registry/AnimalParams.h"
#include "engine/core/Transform.h"
#include "house/HouseController.h"
#include "tests/support/CreatureFixture.h"

namespace {

using Stage = AnimalManager::AnimalStage;

class AnimalParametersTest : public CreatureFixture {
protected:
    // Writes both saved values directly, so a test can pick any row and stage without unlocking
    // creatures in order.
    void Own(const std::string& key, int number, Stage stage) {
        SavedData::SetInt("Animal_" + key + "_Unlocked", number);
        SavedData::SetInt("Unlocked_Animal_" + key, static_cast<int>(stage));
    }
    AnimalParameters table;
};

TEST_F(AnimalParametersTest, SleepActiveAndCycleColumnsByRowAndStage) {
    struct Case {
        int number;
        Stage stage;
        int sleep, active, cycles;
    };
    const Case cases[] = {
        {2, Stage::Baby, 10, 10, 1},   {2, Stage::Adult, 30, 180, 3},  {15, Stage::Kid, 120, 300, 4},
        {5, Stage::Kid, 60, 180, 3},   {7, Stage::Adult, 60, 540, 3},  {11, Stage::Adult, 120, 600, 3},
        {3, Stage::Egg, 120, 600, 3},  {0, Stage::Baby, 120, 60, 3},
    };
    for (const Case& c : cases) {
        // Overwrites both keys on each pass, and the same table must follow. As number 2, fox
        // sleeps 10 as a Baby but 30 as an Adult.
        Own("fox", c.number, c.stage);
        EXPECT_EQ(table.GetSleepTime("fox"), c.sleep) << c.number;
        EXPECT_EQ(table.GetActiveTime("fox"), c.active) << c.number;
        EXPECT_EQ(table.GetEatSleepIterations("fox"), c.cycles) << c.number;
    }
}

// Row 1 applies although 9 is stored, because the cat's number is fixed at 1. Only the stage still
// changes the result.
TEST_F(AnimalParametersTest, TheCatUsesRowOneWhateverItsStoredNumber) {
    Own("cat", 9, Stage::Baby);
    EXPECT_EQ(table.GetEatSleepIterations("cat"), 0);
    EXPECT_EQ(table.GetSleepTime("cat"), 1);
    Own("cat", 9, Stage::Kid);
    EXPECT_EQ(table.GetActiveTime("cat"), 15);
}

TEST(AnimalParams, NeedsStayWithinTheirBoundsAndMissingEntriesReadMinusOne) {
    AnimalParams params;
    params.Init();
    EXPECT_EQ(params.GetNeedValue(ANIMAL_NEEDS::SOCIAL), 50);
    EXPECT_EQ(params.GetParamValue(ANIMAL_PARAMS::SLOW_FAST), 3);
    params.SetNeedValue(ANIMAL_NEEDS::HUNGER, 20);
    // 20 - 30 would be -10 and is held at 0. Setting 150 below is held at 100 in the same way.
    params.ChangeNeedValue(ANIMAL_NEEDS::HUNGER, -30);
    EXPECT_EQ(params.GetNeedValue(ANIMAL_NEEDS::HUNGER), 0);
    params.SetNeedValue(ANIMAL_NEEDS::ENERGY, 150);
    EXPECT_EQ(params.GetNeedValue(ANIMAL_NEEDS::ENERGY), 100);
    // Subtracts from all needs at once: energy drops from 100 to 90, while hunger is already 0 and
    // stays there.
    params.SubtractNeedAmount(10);
    EXPECT_EQ(params.GetNeedValue(ANIMAL_NEEDS::ENERGY), 90);
    EXPECT_EQ(params.GetNeedValue(ANIMAL_NEEDS::HUNGER), 0);
    // With its entry gone a need reads -1, which cannot be confused with a real value because
    // needs stop at 0.
    params.needs.clear();
    EXPECT_EQ(params.GetNeedValue(ANIMAL_NEEDS::FUN), -1);
}

}  // namespace

namespace {

class AnimalEditModeFlooringTest : public CreatureFixture {};

TEST_F(AnimalEditModeFlooringTest, KeepsItsOwnFloorConstantOnPurpose) {
    // Copied on purpose: this component uses 0.36397025, the house floor 0.36397022. The two are
    // one float step apart, so only exact comparisons tell them apart.
    engine::GameObject* object = engine::GameObject::Create("placed");
    object->AddComponent<AnimalEditModeFlooring>();
    // The starting y of 9 has to be replaced by z times the tangent, -4 * 0.36397025, about
    // -1.4559, while x stays as it was.
    object->transform()->SetPosition({3, 9, -4});
    StepFrames(1);
    EXPECT_EQ(object->transform()->position().x, 3);
    // EXPECT_EQ is needed here, since EXPECT_FLOAT_EQ accepts a difference of up to four float
    // steps and would take either constant. Multiplying by -4, a power of two, adds no rounding,
    // so the one-step difference survives into y.
    EXPECT_EQ(object->transform()->position().y, -4 * 0.36397025f);
    EXPECT_NE(object->transform()->position().y, HouseController::GetFloorYFromZStatic(-4));
    EXPECT_EQ(AnimalEditModeFlooring::FloorTangent, 0.36397025f);
    EXPECT_EQ(HouseController::FLOOR_TANGENT, 0.36397022f);
}

}  // namespace
