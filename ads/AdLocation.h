#pragma once
#include <array>

#include "ads/AdLocationKeyword.h"

namespace Plumora {

/// The kit's fixed ad location keywords, and the lists of forced and soft ones.
class AdLocation {
public:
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

    /// Whether the keyword is one of forced_locations.
    static bool IsLocationForced(const AdLocationKeyword& keyword) {
        for (const auto& k : forced_locations)
            if (k == keyword) return true;
        return false;
    }
    /// Whether the keyword is one of soft_locations.
    static bool IsLocationSoft(const AdLocationKeyword& keyword) {
        for (const auto& k : soft_locations)
            if (k == keyword) return true;
        return false;
    }
};

}  // namespace Plumora
