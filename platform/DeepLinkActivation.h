#pragma once
#include <functional>
#include <string>

namespace platform {

/// The device's "a link opened the running app" event (the launch link itself is
/// SystemInfo::LaunchUrl). Listeners run on the main thread, in the order added.
class DeepLinkActivation {
public:
    using Listener = std::function<void(const std::string& url)>;

    /// Adds a listener; returns a token for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
    /// Hands the link to every listener (the desktop front end, tests).
    static void Activate(const std::string& url);
    /// No listeners (between tests).
    static void Reset();
};

}  // namespace platform
