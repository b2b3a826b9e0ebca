#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;

/// Component types by name, for scene files and other authored data that add components by type.
/// Game classes register with a static registrar in their source file:
///   static const bool registered = ComponentTypes::Register<CurrencySlider>("CurrencySlider");
/// Engine components are registered explicitly by the code that needs them by name.
class ComponentTypes {
public:
    template <class T>
    static bool Register(const std::string& name) {
        return Registry().Register<T>(name);
    }
    /// Adds a new component of the type registered as `typeName` to `object` (its Awake and OnEnable
    /// run as for AddComponent); nullptr, logged once per name, when no type has that name.
    static Component* Add(GameObject& object, const std::string& typeName);
    static bool Contains(const std::string& typeName) { return Registry().Contains(typeName); }
    static TypeRegistry<Component>& Registry();
};

}  // namespace engine
