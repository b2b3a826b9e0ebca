/*
 * Holds the consent message, the status texts and one program-wide slot for each of the two
 * callbacks. Code that makes a request must not wait for its callback, since neither call runs it.
 */
#pragma once
#include <functional>
#include <string>

namespace Plumora {

/// The tracking-consent request of iOS. This build runs on Android, where no status is ever
/// reported: the calls only keep their callbacks.
class ATTRequest {
public:
    using ATTRequestResponse = std::function<void(const std::string& status)>;
    using ATTStatusResponse = std::function<void(const std::string& status)>;

    static constexpr const char* ATT_MESSAGE =
        "By allowing tracking, we'll be able to continue developing the game and improving your in-game "
        "experience, including better tailored-ads";
    static constexpr const char* ATT_CALLBACK_AUTHORIZED = "ATTrackingManagerAuthorizationStatusAuthorized";
    static constexpr const char* ATT_CALLBACK_DENIED = "ATTrackingManagerAuthorizationStatusDenied";
    static constexpr const char* ATT_CALLBACK_RESTRICTED = "ATTrackingManagerAuthorizationStatusRestricted";
    static constexpr const char* ATT_CALLBACK_NOT_DETERMINED = "ATTrackingManagerAuthorizationStatusNotDetermined";
    static constexpr const char* ATT_CALLBACK_IOS_LOWER_THAN_14 = "iOSVersionLowerThan14";
    static constexpr const char* ATT_CALLBACK_NOT_SUPPORTED = "ATTrackingManagerNotSupported";

    // Inline statics, so all files that include this header share the same slot. It is empty until
    // the first Request, and calling an empty std::function throws std::bad_function_call.
    static inline ATTRequestResponse att_request_response;
    static inline ATTStatusResponse att_status_response;

    // A second call drops the callback of the first, and passing an empty function clears the
    // slot.
    static void Request(ATTRequestResponse callback) { att_request_response = std::move(callback); }
    static void GetStatus(ATTStatusResponse callback) { att_status_response = std::move(callback); }
};

}  // namespace Plumora
