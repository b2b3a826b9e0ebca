#pragma once
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "kit/links/DLControllerAttribute.h"
#include "kit/links/DeepLinkConfigObject.h"
#include "kit/links/DeepLinkControllerRegistry.h"

namespace Plumora::DeepLinking {

/// Receives the links that open the app (at launch and while it runs), accepts those enabled for
/// this platform in the configuration, and calls the matching route handler of a registered
/// controller with its parameters filled from the link's query. Program-lifetime singleton: a
/// second copy destroys its object. Messages go to the SDK debug log of the DeepLinking service.
class DeepLinkingManager : public engine::Behaviour {
public:
    /// A route handler of one registered controller object.
    struct RouteMethodInstance {
        engine::Ref<engine::Component> class_instance;
        DeepLinkRouteMethod method;
        DLRouteAttribute route_attribute;
    };

    static inline engine::Ref<DeepLinkingManager> instance;

    /// The configuration; read from the content when not set before the manager wakes.
    std::optional<DeepLinkConfigObject> deep_link_config;
    /// Controllers registered when the manager wakes, in this order (set in the scene data).
    std::vector<engine::Ref<engine::Component>> controllers;

    std::string current_platform;
    std::vector<DeepLinkData> enabled_deep_links;
    std::vector<engine::Ref<engine::Component>> deep_link_controller_instances;
    std::unordered_map<DLControllerAttribute, std::vector<RouteMethodInstance>, DLControllerAttributeHash>
        controller_routes;

    /// Registers a controller object at run time.
    template <class T>
    void RegisterController(T* _controller_instance) {
        RegisterControllerObject(_controller_instance, _controller_instance ? std::type_index(typeid(*_controller_instance))
                                                                            : std::type_index(typeid(T)));
    }
    /// Handles one link: the matching handler runs at once.
    void OnDeepLinkActivated(const std::string& _url);

    void Awake() override;
    void OnDestroy() override;

    /// No instance (between tests).
    static void ResetForTests() { instance.reset(); }

private:
    void Init();
    void RegisterControllerObject(engine::Component* controller, std::type_index type);
    std::vector<std::any> BuildArguments(const DeepLinkRouteMethod& method,
                                         const std::vector<std::pair<std::string, std::string>>& query);

    int activationToken_ = 0;
};

}  // namespace Plumora::DeepLinking
