/*
 * Holds the component types by name and creates components from them. The registry is built on
 * first use, so static registrars may run before it in whatever order.
 */
#include "engine/core/ComponentTypes.h"

#include "engine/core/GameObject.h"

namespace engine {

TypeRegistry<Component>& ComponentTypes::Registry() {
    static TypeRegistry<Component> registry("Component type");
    return registry;
}

Component* ComponentTypes::Add(GameObject& object, const std::string& typeName) {
    std::unique_ptr<Component> component = Registry().Create(typeName);
    if (!component) return nullptr;
    return object.AddComponent(std::move(component));
}

}  // namespace engine
