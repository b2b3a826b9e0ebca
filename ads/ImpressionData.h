#pragma once
#include <string>

namespace Plumora {

/// Revenue record of one ad impression, as the mediation reports it.
struct ImpressionData {
    std::string ad_platform;
    std::string ad_source;
    std::string ad_unit_name;
    std::string ad_format;
    std::string currency = "USD";
    /// Revenue in `currency`.
    double value = 0;
};

}  // namespace Plumora
