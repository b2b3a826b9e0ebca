/*
 * Carries a link from the platform to a handler method. Waking builds the list of enabled links
 * and the route table, then subscribes to activations and replays the launch link. Each link must
 * pass the enabled list, then find a route under its scheme and authority, before its query is
 * converted into arguments and the handler is called. Both tables must therefore be filled before
 * the first link is handled.
 */
#include "kit/links/DeepLinkingManager.h"

#include <algorithm>
#include <stdexcept>

#include "debug/SDKDebug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Service.h"
#include "kit/PlatformUtils.h"
#include "kit/links/UriExtensions.h"
#include "platform/DeepLinkActivation.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"
#include "platform/Url.h"

namespace Plumora::DeepLinking {
namespace {

using Utils::Debug::SDKDebug;

void SdkLog(const std::string& message) { SDKDebug::Log(SDKDebug::ServiceName::DeepLinking, message); }

}  // namespace

void DeepLinkingManager::Awake() {
    // A duplicate leaves before it subscribes, so its token stays 0 and its OnDestroy touches
    // neither the listener nor the first manager's instance.
    if (instance) {
        // Deferred: the engine is still waking this component when Awake returns.
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    // Must precede the registrations below, since it clears the route table.
    Init();
    // The scene's controllers first, so that a launch link finds their routes.
    for (const engine::Ref<engine::Component>& controller : controllers) {
        engine::Component* object = controller.get();
        // The registry is keyed by exact class, so a class derived from a registered controller
        // needs its own Register call. A null entry gets a placeholder type and is reported by the
        // callee.
        RegisterControllerObject(object, object ? std::type_index(typeid(*object)) : std::type_index(typeid(void)));
    }
    // The listener holds a Ref and looks the manager up on each call, so it does nothing once the
    // manager is gone.
    engine::Ref<DeepLinkingManager> self(this);
    activationToken_ = platform::DeepLinkActivation::AddListener([self](const std::string& url) {
        if (DeepLinkingManager* manager = self.get()) manager->OnDeepLinkActivated(url);
    });
    std::string launchUrl = platform::SystemInfo::LaunchUrl();
    if (!launchUrl.empty()) OnDeepLinkActivated(launchUrl);
    engine::KeepAcrossScenes(gameObject());
}

void DeepLinkingManager::OnDestroy() {
    if (activationToken_) platform::DeepLinkActivation::RemoveListener(activationToken_);
    activationToken_ = 0;
    if (instance.get() == this) instance.reset();
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&DeepLinkingManager::ResetForTests), true);

void DeepLinkingManager::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::DeepLinking);
    deep_link_controller_instances.clear();
    controller_routes.clear();
    current_platform = Utils::PlatformUtils::GetCurrentPlatformName("unknown");
    // A configuration set before waking wins over the asset. With neither, the enabled list stays
    // empty and every link is dropped.
    if (!deep_link_config) deep_link_config = DeepLinkConfigObject::Load();
    enabled_deep_links.clear();
    if (!deep_link_config) return;
    for (const auto& platformData : deep_link_config->platform_deep_link_data) {
        if (!platformData.enabled || platformData.platform != current_platform) continue;
        // Several entries for the same platform add up, and exact duplicates are kept once. Routes
        // "shop" and "/shop" count as different here, though both match the same links.
        for (const DeepLinkData& link : platformData.deep_links)
            if (link.enabled && std::find(enabled_deep_links.begin(), enabled_deep_links.end(), link) ==
                                    enabled_deep_links.end())
                enabled_deep_links.push_back(link);
    }
}

void DeepLinkingManager::RegisterControllerObject(engine::Component* controller, std::type_index type) {
    if (!controller) {
        SdkLog("[DeepLinking] Error! Cannot register a null controller");
        return;
    }
    std::string typeName = DeepLinkControllerRegistry::TypeNameOf(type);
    // Compares objects, not classes: two objects of one class can both register, and the earlier
    // one then gets the links.
    for (const auto& known : deep_link_controller_instances)
        if (known.get() == controller) {
            SdkLog("[DeepLinking] Warning! Deep link controller of type '" + typeName + "' already registered");
            return;
        }
    deep_link_controller_instances.emplace_back(controller);
    const DeepLinkControllerType* description = DeepLinkControllerRegistry::Find(type);
    if (!description || !description->attribute) {
        SdkLog("[DeepLinking] Error! Cannot register controller. Class '" + typeName +
               "' is missing DLControllerAttribute");
        return;
    }
    // The key is created only when there is a method to add, so a controller without routes leaves
    // no entry and its links stop at the lookup in OnDeepLinkActivated.
    for (const DeepLinkRouteMethod& method : description->methods)
        controller_routes[*description->attribute].push_back({controller, method, method.route_attribute});
}

void DeepLinkingManager::OnDeepLinkActivated(const std::string& _url) {
    auto uri = platform::Uri::Parse(_url);
    if (!uri) {
        platform::Log::Error("[DeepLinking] Error! " + uri.error().message);
        return;
    }
    bool enabled = std::any_of(enabled_deep_links.begin(), enabled_deep_links.end(),
                               [&](const DeepLinkData& link) { return link.Matches(uri.value()); });
    if (!enabled) return;
    auto routes = controller_routes.find(DLControllerAttribute::FromUri(uri.value()));
    if (routes == controller_routes.end()) return;
    std::string route = TrimSlashes(uri.value().path);
    auto entry = std::find_if(routes->second.begin(), routes->second.end(), [&](const RouteMethodInstance& item) {
        return TrimSlashes(item.route_attribute.route) == route;
    });
    if (entry == routes->second.end()) return;
    engine::Component* controller = entry->class_instance.get();
    if (!controller) return;  // destroyed since it registered

    std::vector<std::pair<std::string, std::string>> query;
    // A repeated parameter name rejects the whole link, unlike a value that fails to convert,
    // which only falls back to its default.
    try {
        query = UriExtensions::ParseQueryString(uri.value());
    } catch (const std::invalid_argument& error) {
        std::string message = std::string("[DeepLinking] Error! Cannot handle the link: ") + error.what();
        SdkLog(message);
        platform::Log::Error(message);
        return;
    }
    // The handler's reference parameters point into this vector, so they are valid only during the
    // call.
    std::vector<std::any> arguments = BuildArguments(entry->method, query);
    const DeepLinkRouteMethod& method = entry->method;
    engine::GuardedCall([&] { return "DeepLinkingManager.OnDeepLinkActivated: " + method.methodName; },
                        [&] { method.invoke(*controller, arguments); });
}

// Returns exactly one value per parameter, in declaration order and of the declared type, because
// invoke indexes the list and casts each element without further checks. Query names that no
// parameter uses are ignored.
std::vector<std::any> DeepLinkingManager::BuildArguments(
    const DeepLinkRouteMethod& method, const std::vector<std::pair<std::string, std::string>>& query) {
    std::vector<std::any> arguments;
    arguments.reserve(method.parameters.size());
    for (const DeepLinkParameter& parameter : method.parameters) {
        auto given = std::find_if(query.begin(), query.end(), [&](const auto& item) { return item.first == parameter.name; });
        if (given == query.end()) {
            arguments.push_back(parameter.makeDefault());
            continue;
        }
        try {
            // Unescaping waits until the query has been split, so an escaped "&" (%26) stays
            // inside its value. A failed conversion throws before anything is appended: "id=abc"
            // for an Int32 logs an error and passes 0.
            arguments.push_back(parameter.convert(platform::UrlUnescape(given->second)));
        } catch (const std::exception& error) {
            SdkLog("[DeepLinking] Error! Provided parameter " + parameter.name + " cannot be converted to " +
                   parameter.typeName + ". \nFull message: " + error.what());
            arguments.push_back(parameter.makeDefault());
        }
    }
    return arguments;
}

}  // namespace Plumora::DeepLinking
