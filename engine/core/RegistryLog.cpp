/*
 * Logs each missing kind and name pair once, by keeping the pairs already reported in a set that
 * the callback given to ServiceRegistry empties.
 */
#include "engine/core/RegistryLog.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Service.h"
#include "platform/Log.h"

namespace engine {

bool RegistryLog::ReportUnknown(const std::string& kind, const std::string& name) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::string>> reported;
    // A fresh run (the next test) reports every name again.
    static const bool tracked = (ServiceRegistry::Track([] {
                                     std::lock_guard lock(mutex);
                                     reported.clear();
                                 }),
                                 true);
    (void)tracked;
    {
        std::lock_guard lock(mutex);
        // The insert is both the test and the record, so two threads reporting the same pair log
        // it once. The lock ends before the logging.
        if (!reported.emplace(kind, name).second) return false;
    }
    platform::Log::Error(kind + " \"" + name + "\" is not registered.");
    return true;
}

}  // namespace engine
