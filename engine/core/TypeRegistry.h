#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/RegistryLog.h"

namespace engine {

/// Types made by name: scene files create components, story graphs create units, the ads facade
/// creates adapters, each from a type name in authored data. One registry per base type, reached
/// through an accessor with a function-local static so static registrars in any source may use it:
///   TypeRegistry<AdService>& AdServiceTypes() { static TypeRegistry<AdService> r("Ad service type"); return r; }
///   static const bool registered = AdServiceTypes().Register<KidozWrapper>("Plumora.KidozWrapper");
/// Registration happens while the program starts (static registrars) and lookups on the main thread.
template <class Base, class... Args>
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>(Args...)>;

    /// `kind` names the registry in log lines ("Component type").
    explicit TypeRegistry(std::string kind) : kind_(std::move(kind)) {}

    /// Adds a factory under `name`; a later registration of the same name replaces it.
    /// Returns true, for static registrars.
    bool Register(const std::string& name, Factory factory) {
        factories_[name] = std::move(factory);
        return true;
    }
    /// Adds T, made with `new T(args...)`.
    template <class T>
    bool Register(const std::string& name) {
        static_assert(std::is_base_of_v<Base, T>, "registered types derive from the registry's base");
        return Register(name, [](Args... args) -> std::unique_ptr<Base> {
            return std::make_unique<T>(std::forward<Args>(args)...);
        });
    }

    /// A new object of the type registered as `name`, or nullptr (logged once per name) when there is
    /// none or its factory returned none.
    std::unique_ptr<Base> Create(const std::string& name, Args... args) const {
        auto found = factories_.find(name);
        if (found == factories_.end() || !found->second) {
            RegistryLog::ReportUnknown(kind_, name);
            return nullptr;
        }
        return found->second(std::forward<Args>(args)...);
    }

    bool Contains(const std::string& name) const { return factories_.count(name) > 0; }
    /// Every registered name, in name order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& [name, factory] : factories_) names.push_back(name);
        return names;
    }
    const std::string& kind() const { return kind_; }

private:
    std::string kind_;
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
