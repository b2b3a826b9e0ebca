/*
 * Finds the active house item nearest to a position, limited to one class if wanted, and puts its
 * object on the output. Enter reads the position and class name, NearestItem scans the item
 * registry, and ClassName gives the name to compare with. A search without a result sets a null
 * object, and the graph goes on as usual.
 */
#include "story/units/house/GetHouseItemObjectUnit.h"

#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"

void GetHouseItemObjectUnit::Definition() {
    BaseUnit::Definition();
    PositionInput = ValueInputPort("Position", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    ExplicitTypeInput = ValueInputPort("Explicit Type", "type", engine::FlowValue("ItemBase"));
    ItemOutput = ValueOutputPort("Item", "GameObject");
}

const engine::ControlOutput* GetHouseItemObjectUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const engine::Vec3 position = flow.GetValue(PositionInput).AsVec3();
    const std::string type = flow.GetValue(ExplicitTypeInput).AsString();
    ItemBase* item = NearestItem(position, type.empty() ? "ItemBase" : type);
    flow.SetValue(ItemOutput, engine::FlowValue(static_cast<engine::Object*>(item ? item->gameObject() : nullptr)));
    return OnComplete;
}

// Under the Itanium C++ ABI a class Bed has the type name "3Bed", so it is demangled to match what
// a graph author writes. If that fails, the raw name is returned.
std::string GetHouseItemObjectUnit::ClassName(const ItemBase& item) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer that the caller owns, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(item).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(item).name());
}

ItemBase* GetHouseItemObjectUnit::NearestItem(engine::Vec3 position, const std::string& type) {
    ItemManager* registry = ItemManager::Instance.get();
    if (!registry) return nullptr;
    ItemBase* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& entry : registry->activeItemDict) {
        ItemBase* item = entry.second.get();
        // Names must match exactly, so an item of a class derived from the wanted one is passed
        // over.
        if (!item || (type != "ItemBase" && ClassName(*item) != type)) continue;
        const float distance = (item->transform()->position() - position).SqrMagnitude();
        // Squared distances sort like real ones without a square root. On a tie the first item met
        // stays.
        if (distance < best) {
            best = distance;
            nearest = item;
        }
    }
    return nearest;
}

static const bool registered = engine::FlowUnitTypes().Register<GetHouseItemObjectUnit>("GetHouseItemObjectUnit");
