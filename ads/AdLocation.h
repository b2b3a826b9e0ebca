#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "ads/AdData.h"
#include "ads/AdLocationKeyword.h"

namespace Plumora {

/// One configured placement at a location keyword, plus the kit's fixed keywords and the lists of
/// forced and soft ones.
class AdLocation {
public:
    explicit AdLocation(AdLocationKeyword _keyword) : keyword(std::move(_keyword)) {}

    AdLocationKeyword keyword;
    std::int32_t location_id = 0;
    std::int32_t campaign_id = 0;
    std::int32_t ad_id = 0;
    /// Weight in the fill-rate draw (the configured whole number).
    double fill_rate = 0;
    /// Lower goes first.
    std::int32_t priority = 0;
    /// The slot of this placement, shared with every location naming the same placement.
    std::shared_ptr<AdData> ad;

    static inline const AdLocationKeyword KEYWORD_START{"start"};
    /// The interstitial between two scenes.
    static inline const AdLocationKeyword KEYWORD_BETWEEN_SCENES{"between_scenes"};
    static inline const AdLocationKeyword KEYWORD_MOVIE_THEATER{"movie_theater"};
    static inline const AdLocationKeyword KEYWORD_SCENE_BANNER{"scene_banner"};
    /// Has the text "forced".
    static inline const AdLocationKeyword KEYWORD_BRANCH_END{"forced"};
    static inline const AdLocationKeyword KEYWORD_PURCHASE_BRANCH{"purchase_branch"};
    static inline const AdLocationKeyword KEYWORD_PURCHASE_UNLOCK_ALL{"purchase_unlock_all"};
    static inline const AdLocationKeyword KEYWORD_PURCHASE_TIME_LIMIT{"purchase_time_limit"};
    static inline const AdLocationKeyword KEYWORD_DRESS_UP_ITEM{"dressup_item"};
    static inline const AdLocationKeyword KEYWORD_DECORATE_ITEM{"decorate_item"};
    static inline const AdLocationKeyword KEYWORD_DRAWING_COLOR{"drawing_color"};
    static inline const AdLocationKeyword KEYWORD_DRAWING_ITEM{"drawing_item"};
    static inline const AdLocationKeyword KEYWORD_MAIN_MAP_PANEL{"main_map_panel"};
    static inline const AdLocationKeyword KEYWORD_MAP_PANEL{"map_panel"};
    static inline const AdLocationKeyword KEYWORD_START_PANEL{"start_panel"};
    static inline const AdLocationKeyword KEYWORD_PURCHASE_LIVE{"purchase_live"};
    static inline const AdLocationKeyword KEYWORD_INCREASE_STATUS{"increase_status"};
    static inline const AdLocationKeyword KEYWORD_DRAG_ITEM{"drag_and_drop_item"};
    static inline const AdLocationKeyword KEYWORD_REWARD_COINS{"reward_coins"};
    static inline const AdLocationKeyword KEYWORD_DOUBLE_COINS{"double_coins"};
    static inline const AdLocationKeyword KEYWORD_TOOL_UNLOCK{"tool_unlock"};
    static inline const AdLocationKeyword KEYWORD_NOT_ENOUGH_COINS{"not_enough_coins"};
    static inline const AdLocationKeyword KEYWORD_TIMED_GIFT{"timed_gift"};
    static inline const AdLocationKeyword KEYWORD_CUSTOM_MORE_APPS{"custom_more_apps"};
    static inline const AdLocationKeyword KEYWORD_WATCH_AD_BUTTON{"watch_ad_button"};
    static inline const AdLocationKeyword KEYWORD_BRANCH_START_END{"branch_start_end"};
    static inline const AdLocationKeyword KEYWORD_DEBUG_CONSOLE{"debug_console"};

    /// Locations spaced by the forced-ad timers.
    static inline const std::array<AdLocationKeyword, 4> forced_locations{KEYWORD_START, KEYWORD_BETWEEN_SCENES,
                                                                         KEYWORD_BRANCH_END, KEYWORD_BRANCH_START_END};
    /// Locations a ".full" build may still show.
    static inline const std::array<AdLocationKeyword, 4> soft_locations{KEYWORD_START_PANEL, KEYWORD_MAIN_MAP_PANEL,
                                                                       KEYWORD_MAP_PANEL, KEYWORD_MOVIE_THEATER};

    /// The first 26 keywords (all but KEYWORD_DEBUG_CONSOLE), for lists in the debug console.
    static inline const std::array<AdLocationKeyword, 26> all_locations{
        KEYWORD_START, KEYWORD_BETWEEN_SCENES, KEYWORD_MOVIE_THEATER, KEYWORD_SCENE_BANNER, KEYWORD_BRANCH_END,
        KEYWORD_PURCHASE_BRANCH, KEYWORD_PURCHASE_UNLOCK_ALL, KEYWORD_PURCHASE_TIME_LIMIT, KEYWORD_DRESS_UP_ITEM,
        KEYWORD_DECORATE_ITEM, KEYWORD_DRAWING_COLOR, KEYWORD_DRAWING_ITEM, KEYWORD_MAIN_MAP_PANEL, KEYWORD_MAP_PANEL,
        KEYWORD_START_PANEL, KEYWORD_PURCHASE_LIVE, KEYWORD_INCREASE_STATUS, KEYWORD_DRAG_ITEM, KEYWORD_REWARD_COINS,
        KEYWORD_DOUBLE_COINS, KEYWORD_TOOL_UNLOCK, KEYWORD_NOT_ENOUGH_COINS, KEYWORD_TIMED_GIFT,
        KEYWORD_CUSTOM_MORE_APPS, KEYWORD_WATCH_AD_BUTTON, KEYWORD_BRANCH_START_END};

    /// Whether the keyword is one of forced_locations.
    static bool IsLocationForced(const AdLocationKeyword& _location) {
        for (const auto& k : forced_locations)
            if (k == _location) return true;
        return false;
    }
    /// Whether the keyword is one of soft_locations.
    static bool IsLocationSoft(const AdLocationKeyword& _location) {
        for (const auto& k : soft_locations)
            if (k == _location) return true;
        return false;
    }
};

}  // namespace Plumora
