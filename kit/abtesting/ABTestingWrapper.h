#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

/// The game-side front of the A/B testing service, used statically by the game's debug tab.
class ABTestingWrapper : public engine::Behaviour {
public:
    /// Saved key of the lifetime assignment, "<test>|<variant>".
    static constexpr const char* AB_TEST_INFO_SAVEDATA_KEY = "ABTest Data";

    static inline std::int32_t _testID = -1;
    static inline std::int32_t _variantID = -1;

    /// No A/B data reaches the game in this build: -1 and -1, false.
    static bool TryGetABTestData(std::int32_t& testID, std::int32_t& variantID);
    /// Sets the assignment from the debug tab and saves it for the lifetime.
    static void Debug_SetData(std::int32_t testID, std::int32_t variantID);
    /// Saves "ABTest Data" = "<test>|<variant>" and logs it.
    static void SetABTestInfoForLifetime(std::int32_t testID, std::int32_t variantID);
    /// Once a configuration is published: runs the assignment and copies it (-1 and -1 when none);
    /// true when a test is assigned.
    static bool TryReadConfigData();

    /// -1 and -1 (between tests).
    static void ResetForTests();
};
