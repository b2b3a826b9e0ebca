#include "tests/support/HouseContent.h"

#include <any>
#include <string>
#include <vector>

#include "creatures/CreatureRig.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/camera/Screen.h"
#include "engine/core/Component.h"
#include "engine/core/MethodRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/UIEvent.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "house/HouseManager.h"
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

std::shared_ptr<engine::ScriptedInputProvider> UseScriptedHouseInput() {
    engine::Screen::SetResolution(1280, 720);
    auto input = std::make_shared<engine::ScriptedInputProvider>();
    engine::Input::SetProvider(input);
    engine::PersistentCallInvoker::Set([](engine::Object& target, const std::string& method, const std::vector<std::any>& args) {
        auto* component = dynamic_cast<engine::Component*>(&target);
        return component && args.empty() && engine::MethodRegistry<>::Invoke(*component, method);
    });
    return input;
}

void EndScriptedHouseScene() {
    engine::Input::SetProvider(nullptr);
    engine::PersistentCallInvoker::Set(nullptr);
    AnimalManager::Instance.reset();
    HouseManager::Instance.reset();
    CurrencyManager::Instance.reset();
    ResetHouseContent();
    SavedData::ResetForTests();
}

}  // namespace testsupport
