#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Plumora {

class AdService;

/// Ad-network adapters by class name ("Plumora.IronSourceWrapper"), so that the ads facade can
/// make the adapter a configuration names. Adapters register from their own source file.
class AdServiceRegistry {
public:
    using Factory = std::function<std::shared_ptr<AdService>()>;

    /// Registers (or replaces) the factory of a class name.
    static void Register(const std::string& className, Factory factory);
    /// A new adapter of that class; null when no class of that name exists.
    static std::shared_ptr<AdService> Create(const std::string& className);

    /// Registers a factory at program start, from a static object in the adapter's source file.
    /// These are the factories again after each test, whatever a test registered in their place.
    struct Registrar {
        Registrar(const std::string& className, Factory factory) { RegisterAtStart(className, std::move(factory)); }
    };

private:
    static void RegisterAtStart(const std::string& className, Factory factory);
};

}  // namespace Plumora
