#pragma once
#include <string>

#include "platform/sdk/IronSourceSdk.h"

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

    /// Fills the record from the mediation SDK's impression record.
    void InitWithIronSource(const platform::IronSourceImpressionRecord& record) {
        ad_platform = "ironSource";
        ad_source = record.adNetwork;
        ad_unit_name = record.instanceName;
        ad_format = record.adUnit;
        currency = "USD";
        value = record.revenue.value_or(0);
    }
};

}  // namespace Plumora
