#pragma once
#include <string>

namespace engine {

/// Reports names that no registry entry answers to, once per (kind, name) for the whole run, so a
/// scene file naming a missing type every frame does not flood the log.
class RegistryLog {
public:
    /// Logs "<kind> \"<name>\" is not registered." the first time; returns whether it logged.
    static bool ReportUnknown(const std::string& kind, const std::string& name);
};

}  // namespace engine
