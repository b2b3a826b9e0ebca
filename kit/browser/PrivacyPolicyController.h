#pragma once
#include <array>
#include <string>

#include "kit/browser/DisplayOptions.h"

namespace Plumora {

/// Opens the privacy policy in the in-app browser: the online page when the device has a network,
/// otherwise the page of the app's assets saying there is no connection; when the online page
/// fails for a network reason it switches to that page. Used through its static members.
class PrivacyPolicyController {
public:
    static constexpr const char* OFFLINE_PAGE = "PrivacyPolicy/PrivacyPolicyNoWifi.html";
    /// The loading errors that mean "no network" and switch to the offline page.
    static constexpr std::array<const char*, 4> NETWORK_ERRORS{
        "net::ERR_INTERNET_DISCONNECTED", "net::ERR_NAME_NOT_RESOLVED", "net::ERR_CONNECTION_TIMED_OUT",
        "net::ERR_CONNECTION_ABORTED"};
    /// The default policy page of each publisher account 0 to 3 (build settings); account 0 for any other.
    static constexpr std::array<const char*, 4> DEFAULT_PRIVACY_POLICY_URLS{
        "https://www.plumora.com/privacy-policy", "https://www.brambleberry.com/privacy-policy",
        "https://www.partnerplay.com/privacy-policy", "https://www.cinderfig.games/privacy-policy"};

    /// True from Show until the browser reports that it closed.
    static inline bool state = false;
    static inline const IABrowser::DisplayOptions options_navigation_enabled{true, false};
    static inline const IABrowser::DisplayOptions options_navigation_disabled{false, false};

    /// Opens the policy; does nothing while it is being shown.
    static void Show();
    /// The configuration's link when one is published and not empty, else the account's default page.
    static std::string GetPrivacyPolicyURL();

    static void OnBrowserFinishedLoadingWithError(const std::string& url, const std::string& error);
    static void OnBrowserFinishedLoading(const std::string& url);
    static void OnBrowserClosed();

    /// Should one ever be made and destroyed, it takes the three handlers with it.
    ~PrivacyPolicyController();

    /// Idle, no handlers (between tests).
    static void ResetForTests();
};

}  // namespace Plumora
