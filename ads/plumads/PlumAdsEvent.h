#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace Plumora::Ads {

/// One callback of the maker's ad SDK: which event, and the message text it came with.
class PlumAdsEvent {
public:
    enum class eventId : std::int32_t {
#define X(id, value, event, method) value = id,
#include "ads/plumads/PlumAdsEvents.def"
#undef X
        PODUCTION_APP_ID_REQUEST = 32,
    };

    PlumAdsEvent(eventId _id, std::string _data) : id(_id), data(std::move(_data)) {}

    eventId id;
    /// The message text the SDK sent (may be empty).
    std::string data;
};

}  // namespace Plumora::Ads
