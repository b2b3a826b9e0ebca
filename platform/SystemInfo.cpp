/*
 * Keeps one process-wide record of settings, clipboard text and sleep timeout behind a single
 * mutex. Getters copy a value out through Read while the lock is held; setters take the same lock
 * directly. SetReachability also passes the new state to the default HTTP client once the lock is
 * released, and Reset finishes through that same path.
 */
#include "platform/SystemInfo.h"

#include "platform/HttpClient.h"

#include <mutex>

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    SystemInfoSettings settings;
    std::string clipboard;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

// Built on the first call, which C++ makes thread-safe, so it is ready even for code that runs
// during static initialisation.
State& Get() {
    static State state;
    return state;
}

// The plain auto return type and the lambdas' own deduced types yield values, not references, so
// the copy is finished before the lock goes. The callback must not call back into SystemInfo,
// because std::mutex is not recursive.
template <class F>
auto Read(F read) {
    std::lock_guard lock(Get().mutex);
    return read(Get());
}

}  // namespace

SystemInfoSettings SystemInfo::Settings() {
    return Read([](State& s) { return s.settings; });
}

void SystemInfo::SetSettings(const SystemInfoSettings& settings) {
    std::lock_guard lock(Get().mutex);
    Get().settings = settings;
}

std::string SystemInfo::ApplicationIdentifier() {
    return Read([](State& s) { return s.settings.applicationIdentifier; });
}
std::string SystemInfo::Version() {
    return Read([](State& s) { return s.settings.version; });
}
std::string SystemInfo::PlatformName() {
    return Read([](State& s) { return s.settings.platformName; });
}
std::string SystemInfo::DeviceModel() {
    return Read([](State& s) { return s.settings.deviceModel; });
}
int SystemInfo::Language() {
    return Read([](State& s) { return s.settings.language; });
}
int SystemInfo::ScreenWidth() {
    return Read([](State& s) { return s.settings.screenWidth; });
}
int SystemInfo::ScreenHeight() {
    return Read([](State& s) { return s.settings.screenHeight; });
}
std::string SystemInfo::LaunchUrl() {
    return Read([](State& s) { return s.settings.launchUrl; });
}
bool SystemInfo::IsAuthoring() {
    return Read([](State& s) { return s.settings.authoring; });
}
NetworkReachability SystemInfo::Reachability() {
    return Read([](State& s) { return s.settings.reachability; });
}
// The inner braces end the lock before the client is called, so the two are never entangled. Both
// carrier and local network map to Any; just NotReachable maps to None.
void SystemInfo::SetReachability(NetworkReachability reachability) {
    {
        std::lock_guard lock(Get().mutex);
        Get().settings.reachability = reachability;
    }
    // Requests follow the device's reachability, so a device without network fails them at once.
    HttpClient::Default().SetReachability(reachability == NetworkReachability::NotReachable ? Reachability::None
                                                                                            : Reachability::Any);
}

std::string SystemInfo::Clipboard() {
    return Read([](State& s) { return s.clipboard; });
}
void SystemInfo::SetClipboard(const std::string& text) {
    std::lock_guard lock(Get().mutex);
    Get().clipboard = text;
}
int SystemInfo::GetSleepTimeout() {
    return Read([](State& s) { return s.sleepTimeout; });
}
void SystemInfo::SetSleepTimeout(int timeout) {
    std::lock_guard lock(Get().mutex);
    Get().sleepTimeout = timeout;
}

// The block must close before SetReachability, which locks the same mutex and would otherwise
// deadlock.
void SystemInfo::Reset() {
    {
        std::lock_guard lock(Get().mutex);
        Get().settings = SystemInfoSettings{};
        Get().clipboard.clear();
        Get().sleepTimeout = SleepTimeout::SystemSetting;
    }
    // The requests follow the default reachability again, not the last one a test set.
    SetReachability(SystemInfoSettings{}.reachability);
}

}  // namespace platform
