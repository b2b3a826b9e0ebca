#pragma once
#include <string>

namespace platform {

/// Device languages in the engine's numbering (0-39 are the named languages).
enum class SystemLanguage : int {
    Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English = 10, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian = 20, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
    Russian = 30, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
    ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

/// How the device reaches the network.
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

/// Screen sleep settings: never sleep, or follow the device's own setting; positive values are seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

/// What the program knows of itself and the device it runs on. Settings with in-class defaults.
struct SystemInfoSettings {
    /// The store identifier of the application (its package name).
    std::string applicationIdentifier = "com.plumora.fluffins";
    /// Version text as the store shows it, "major.minor.patch".
    std::string version = "1.0.0";
    /// Name of the platform reported to the maker's servers.
    std::string platformName = "android";
    std::string deviceModel = "Desktop";
    /// Language index, SystemLanguage numbering.
    int language = static_cast<int>(SystemLanguage::English);
    /// Screen size in pixels.
    int screenWidth = 1920;
    int screenHeight = 1080;
    /// Address the application was opened with (a deep link), or empty.
    std::string launchUrl;
    /// True only inside the authoring tools, never in a built program.
    bool authoring = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

/// The device's system information, with its run-time state (clipboard, sleep timeout).
/// Every call is safe from any thread; texts are returned as copies.
class SystemInfo {
public:
    /// A copy of the current settings.
    static SystemInfoSettings Settings();
    /// Replaces every setting (tests and the program's start-up).
    static void SetSettings(const SystemInfoSettings& settings);

    static std::string ApplicationIdentifier();
    static std::string Version();
    static std::string PlatformName();
    static std::string DeviceModel();
    static int Language();
    static int ScreenWidth();
    static int ScreenHeight();
    static std::string LaunchUrl();
    static bool IsAuthoring();
    static NetworkReachability Reachability();
    static void SetReachability(NetworkReachability reachability);

    /// The in-memory clipboard of this run.
    static std::string Clipboard();
    static void SetClipboard(const std::string& text);
    /// Seconds before the screen dims, or a SleepTimeout constant (SystemSetting by default).
    static int GetSleepTimeout();
    static void SetSleepTimeout(int timeout);

    /// Defaults again (the requests' reachability too), clipboard empty (between tests).
    static void Reset();
};

}  // namespace platform
