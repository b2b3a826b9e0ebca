#pragma once
#include <string_view>

/// Constants that several subsystems share.
class GlobalConstants {
public:
    /// Whole minutes of total play time before a between-scenes interstitial may be asked for.
    static constexpr int MINUTES_UNTIL_ADS_SHOWN = 0;
    /// Item tag of the nursery's milk machine.
    static constexpr std::string_view MILK_MACHINE_TAG = "nursery_milk_machine";
    /// Item tag of the nursery's lamp.
    static constexpr std::string_view NURSERY_LAMP_TAG = "nursery_lamp";

    /// The scene layers by index, as in the engine's layer table.
    enum LayerNames : int {
        Default = 0,
        TransparentFX = 1,
        IgnoreRaycast = 2,
        Background = 3,
        Water = 4,
        UI = 5,
        ObjectOfInterest = 6,
        Animal = 7,
    };
};
