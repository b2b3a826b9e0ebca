#pragma once
#include <any>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "kit/links/DLControllerAttribute.h"
#include "kit/links/DeepLinkConverter.h"

namespace Plumora::DeepLinking {

/// One parameter of a route handler: its name in the link's query and how its text converts.
struct DeepLinkParameter {
    std::string name;
    std::string typeName;
    /// The converted value; throws DeepLinkConversionError.
    std::function<std::any(const std::string&)> convert;
    /// The type's default value, for a parameter the link does not give.
    std::function<std::any()> makeDefault;
};

/// A route handler method of a controller class.
struct DeepLinkRouteMethod {
    std::string methodName;
    DLRouteAttribute route_attribute;
    std::vector<DeepLinkParameter> parameters;
    /// Calls the method on the controller with one argument per parameter, in order.
    std::function<void(engine::Component&, std::vector<std::any>&)> invoke;
};

/// What the deep-link manager knows of a controller class: its controller attribute (absent for
/// a class that lacks one) and its route handlers in declaration order.
struct DeepLinkControllerType {
    std::string typeName;
    std::optional<DLControllerAttribute> attribute;
    std::vector<DeepLinkRouteMethod> methods;
};

/// Controller classes by type, filled by static registrars in the controllers' sources (the
/// program has no reflection to find handlers by attribute).
class DeepLinkControllerRegistry {
public:
    /// Describes controller class T; a later description of the same class replaces it.
    template <class T>
    static bool Register(std::string typeName, std::optional<DLControllerAttribute> attribute,
                         std::vector<DeepLinkRouteMethod> methods) {
        static_assert(std::is_base_of_v<engine::Component, T>, "controllers are components");
        Add(std::type_index(typeid(T)), {std::move(typeName), std::move(attribute), std::move(methods)});
        return true;
    }

    /// A handler of `route` calling `method` with the query values named `names`, in order.
    template <class T, class... Args>
    static DeepLinkRouteMethod Route(std::string route, std::string methodName, void (T::*method)(Args...),
                                     std::array<std::string, sizeof...(Args)> names) {
        DeepLinkRouteMethod entry;
        entry.methodName = std::move(methodName);
        entry.route_attribute.route = std::move(route);
        AddParameters<std::decay_t<Args>...>(entry.parameters, names, std::index_sequence_for<Args...>{});
        entry.invoke = [method](engine::Component& controller, std::vector<std::any>& arguments) {
            Call(static_cast<T&>(controller), method, arguments, std::index_sequence_for<Args...>{});
        };
        return entry;
    }

    /// The description of the class, or nullptr when it has none.
    static const DeepLinkControllerType* Find(std::type_index type);
    /// The description's name, or the compiler's name of the class.
    static std::string TypeNameOf(std::type_index type);

private:
    static void Add(std::type_index type, DeepLinkControllerType description);

    template <class... Decayed, size_t... I>
    static void AddParameters(std::vector<DeepLinkParameter>& parameters, const std::array<std::string, sizeof...(I)>& names,
                              std::index_sequence<I...>) {
        (parameters.push_back(DeepLinkParameter{
             names[I], DeepLinkConverter<Decayed>::TypeName(),
             [](const std::string& text) { return std::any(DeepLinkConverter<Decayed>::Convert(text)); },
             [] { return std::any(Decayed{}); }}),
         ...);
    }

    template <class T, class... Args, size_t... I>
    static void Call(T& controller, void (T::*method)(Args...), std::vector<std::any>& arguments,
                     std::index_sequence<I...>) {
        (controller.*method)(std::any_cast<std::decay_t<Args>&>(arguments[I])...);
    }
};

}  // namespace Plumora::DeepLinking
