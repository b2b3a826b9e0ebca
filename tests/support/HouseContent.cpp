#include "tests/support/HouseContent.h"

#include "creatures/CreatureRig.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManagerData.h"
#include "house/RoomUnlockManagerData.h"
#include "items/food/FoodItemManagerData.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/unlockable/UnlockableItemManagerData.h"
#include "story/StoryTimeManagerData.h"

namespace testsupport {

void ResetHouseContent() {
    AnimalManagerData::ResetForTests();
    HouseItemManagerData::ResetForTests();
    RoomUnlockManagerData::ResetForTests();
    FoodItemManagerData::ResetForTests();
    UnlockableItemManagerData::ResetForTests();
    StoryTimeManagerData::ResetForTests();
    SkeletonLibrary::Clear();
    CreatureRig::ResetForTests();
}

}  // namespace testsupport
