/*
 * Reads the network order for one ad type, keeping the document's order of network numbers because
 * the first is the preferred one.
 */
#include "kit/config/AppConfigAdPriorities.h"

#include <cstdint>
#include <limits>

#include "platform/codec/Json.h"

namespace Plumora {

void from_json(const nlohmann::json& json, AppConfigAdPriorities& priorities) {
    using platform::Json;
    priorities.type = Json::ReadOr(json, "type", priorities.type);
    priorities.campaign_id = Json::ReadOr(json, "campaign_id", priorities.campaign_id);
    priorities.campaign_title = Json::ReadOr(json, "campaign_title", priorities.campaign_title);
    priorities.campaign_priority = Json::ReadOr(json, "campaign_priority", priorities.campaign_priority);
    priorities.ad_networks.clear();
    if (auto it = json.find("ad_networks"); it != json.end() && it->is_array()) {
        for (const nlohmann::json& element : *it) {
            // The fallback lies below the 32-bit range, so the check that follows drops unreadable
            // entries and oversized numbers alike, before the cast could change their value. For
            // example, [4, "x", 3000000000, 2] gives 4, 2.
            constexpr std::int64_t kNotANetwork = std::numeric_limits<std::int64_t>::min();
            std::int64_t id = Json::ValueOr<std::int64_t>(element, kNotANetwork);
            if (id >= std::numeric_limits<std::int32_t>::min() && id <= std::numeric_limits<std::int32_t>::max())
                priorities.ad_networks.push_back(static_cast<std::int32_t>(id));
        }
    }
}

}  // namespace Plumora
