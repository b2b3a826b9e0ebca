#pragma once
#include <string_view>

#include "engine/format/Culture.h"

namespace Plumora {

/// Number reading that survives the device's culture. Main thread only.
class MathUtils {
public:
    /// Text with both "." and ",": the last of the two is the decimal mark and the other groups digits. Other
    /// text: each "," becomes "." and it is read in the invariant culture with any number style. Each failure logs "ParseDouble parse failed with error: " + reason;
    /// `defaultValue` when nothing reads it.
    static double ParseDouble(std::string_view text, double defaultValue);
    /// As ParseDouble (logging "ParseFloat parse failed with error: "); a NaN result also gives `defaultValue`.
    static float ParseFloat(std::string_view text, float defaultValue);
};

}  // namespace Plumora
