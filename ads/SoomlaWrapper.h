#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Random.h"

namespace Plumora {

/// Starts the ad-quality SDK once a configuration has been parsed, and so marks the configuration
/// loaded: at once without an app key, otherwise at the SDK's answer or INIT_TIMEOUT later,
/// whichever comes first. Main thread, except the time-out, which runs on the timer thread.
class SoomlaWrapper {
public:
    /// Saved key of the player's ad-quality user id.
    static constexpr const char* SOOMLA_UID_KEY = "soomla_uid";
    /// Characters of a new user id.
    static constexpr const char* UID_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    /// How long the SDK may take to answer before the configuration counts as loaded anyway.
    static constexpr std::chrono::milliseconds INIT_TIMEOUT{5000};

    /// The SDK has been asked to start.
    static inline bool initialized = false;
    static bool is_initialized() { return initialized; }

    /// Called after every successful configuration parse; starts the SDK once.
    static void Init();
    /// `length` characters drawn uniformly from UID_ALPHABET.
    static std::string RandomString(int length);
    /// The SDK did not answer in time: LOADING becomes LOADED. Any thread.
    static void TimeOut();

    /// Shortens the answer time-out, so that tests need not wait 5 s of real time.
    static void SetInitTimeoutForTests(std::chrono::milliseconds timeout);
    /// Forgets the start and the generator (between tests).
    static void ResetForTests();

private:
    /// Made on first use, from the engine's factory of fresh generators.
    static inline std::unique_ptr<engine::IRandom> random;
    static inline std::chrono::milliseconds initTimeout_ = INIT_TIMEOUT;
};

}  // namespace Plumora
