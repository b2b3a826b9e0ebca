/*
 * Defines the kit's settings record from lists of keys instead of handwritten members. Each list
 * takes a macro X and applies it to every entry; the struct below expands the lists into members
 * with defaults, and from_json expands the same lists into reads, so the two cannot drift apart. A
 * new scalar setting needs one line in one list. The nested parts, ad_priorities and ab_tests,
 * stand outside the lists and need both a member and reading code of their own.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/config/AppConfigABTests.h"
#include "kit/config/AppConfigAdPriorities.h"

// Every scalar key of the settings record as X(type, key, default), in record order: first the
// keys the kit reads, then those it only carries.
#define PLUMORA_APP_CONFIG_SETTINGS_READ(X) \
    X(bool, plum_ads_debug_enabled, false) \
    X(std::int32_t, plum_ads_cache_idle_timeout, 0) \
    X(std::int32_t, plum_ads_cache_failed_timeout, 0) \
    X(std::int32_t, plum_ads_cache_handle_timeout, 0) \
    X(std::int32_t, plum_ads_connection_speed_limit, 0) \
    X(std::int32_t, plum_ads_connection_timeout, 0) \
    X(std::string, plum_ads_speed_test_packet_url, "") \
    X(std::int32_t, plum_ads_speed_test_packet_size, 0) \
    X(std::string, plum_ads_vast_url, "") \
    X(std::int32_t, plum_ads_cache_static_limit, 0) \
    X(std::int32_t, plum_ads_cache_video_limit, 0) \
    X(std::int32_t, plum_ads_cache_panel_limit, 0) \
    X(bool, plum_ads_auto_cache_static_enabled, false) \
    X(bool, plum_ads_auto_cache_video_enabled, false) \
    X(bool, plum_ads_auto_cache_panel_enabled, false) \
    X(std::string, plum_ads_install_tracking_url, "") \
    X(bool, plum_ads_closable_video_enabled, false) \
    X(std::int32_t, plum_ads_video_interstitial_duration, 0) \
    X(bool, plum_ads_capping_campaign_capping_enabled, false) \
    X(bool, plum_ads_capping_creative_capping_enabled, false) \
    X(bool, plum_ads_capping_game_capping_enabled, false) \
    X(bool, plum_ads_campaigns_in_a_row_capping_enabled, false) \
    X(bool, plum_ads_capping_creative_in_a_row_capping_enabled, false) \
    X(bool, plum_ads_capping_game_in_a_row_capping_enabled, false) \
    X(bool, plum_ads_capping_max_campaigns_per_session_capping_enabled, false) \
    X(bool, plum_ads_capping_max_creatives_per_session_capping_enabled, false) \
    X(bool, plum_ads_capping_max_game_per_session_capping_enabled, false) \
    X(bool, plum_ads_capping_campaigns_capped_by_ad_type, false) \
    X(bool, plum_ads_capping_creatives_capped_by_ad_type, false) \
    X(bool, plum_ads_capping_games_by_ad_type, false) \
    X(std::int32_t, plum_ads_capping_limit_campaigns_in_a_row, 0) \
    X(std::int32_t, plum_ads_capping_limit_creatives_in_a_row, 0) \
    X(std::int32_t, plum_ads_capping_limit_games_in_row, 0) \
    X(std::int32_t, plum_ads_capping_by_campaign_limit, 0) \
    X(std::int32_t, plum_ads_capping_by_creative_limit, 0) \
    X(std::int32_t, plum_ads_capping_by_game_limit, 0) \
    X(bool, plum_ads_singular_enabled, false) \
    X(bool, ads_enabled, false) \
    X(bool, ad_tracker_enabled, false) \
    X(std::string, ad_tracker_link, "") \
    X(std::int32_t, first_ad_delay, 0) \
    X(std::int32_t, forced_video_ad_interval, 0) \
    X(std::int32_t, next_ad_delay, 0) \
    X(std::string, privacy_policy_link, "") \
    X(std::string, ga_id, "") \
    X(double, ga_track_amount, 1.0) \
    X(std::string, global_ga_id, "") \
    X(bool, override_privacy_comp, false) \
    X(bool, override_data_settings, false) \
    X(bool, override_age_settings, false) \
    X(bool, rewarded_ads_enabled, false) \
    X(bool, interstitial_ads_enabled, false) \
    X(bool, ad_requests_tracker_enabled, false) \
    X(std::string, singular_api_key, "") \
    X(std::string, singular_api_secret, "") \
    X(std::string, soomla_app_key, "") \
    X(bool, brenvolt_enabled, false) \
    X(std::string, brenvolt_url, "") \
    X(std::int32_t, brenvolt_max_events, 0) \
    X(bool, super_awesome_skipable_ads, false) \
    X(double, brenvolt_init_amount, 0.0) \
    X(float, ad_reward_time, 10.0f) \
    X(float, unscaled_delta_time_cap, 5.0f)

// These entries get a member and are read from the document just like those of the first list, so
// moving a line between the lists changes only the member order. A key may stand in one list only,
// since a second entry would declare the same member twice. Every line but the last must end in a
// backslash, and a // comment inside the list would swallow the entries after it.
#define PLUMORA_APP_CONFIG_SETTINGS_CARRIED(X) \
    X(std::string, adjust_app_token, "") \
    X(std::string, plum_ads_shared_data_suite_name, "") \
    X(std::int32_t, branch_lock_with_video_ad_timeout, 0) \
    X(bool, branch_tracker_enabled, false) \
    X(std::int32_t, branch_video_ad_count, 0) \
    X(bool, chartboost_restrict_data_collection, false) \
    X(bool, disable_external_ads, false) \
    X(std::int32_t, first_banner_delay, 0) \
    X(std::string, gift_box_item_frequent, "") \
    X(std::string, gift_box_item_infrequent, "") \
    X(std::string, gift_box_item_special, "") \
    X(std::string, gift_box_item_very_rare, "") \
    X(std::string, kidoz_app_token, "") \
    X(bool, kidoz_enabled, false) \
    X(std::int32_t, kidoz_publisher_id, 0) \
    X(bool, more_apps_enabled, false) \
    X(std::int32_t, next_banner_delay, 0) \
    X(std::int32_t, ownership, 0) \
    X(bool, players_tracker_enabled, false) \
    X(bool, promo_tracker_enabled, false) \
    X(std::int32_t, rate_dialog_interval, 0) \
    X(std::int32_t, rewarded_video_reward, 0) \
    X(bool, show_privacy_policy, false) \
    X(std::int32_t, show_rate_us, 0) \
    X(bool, stats_tracker_enabled, false) \
    X(std::string, target_age, "") \
    X(std::string, target_gender, "") \
    X(bool, tracker_enabled, false) \
    X(std::string, tracker_link, "") \
    X(std::int32_t, unlock_all_video_ad_count, 0) \
    X(std::string, flurry_app_key, "") \
    X(std::string, flurry_id, "") \
    X(std::string, push_notifications, "") \
    X(std::string, fb_app_id, "") \
    X(std::string, app_version_live, "") \
    X(std::string, update_image_live, "") \
    X(std::int32_t, sk_ad_network_controller_type, 0) \
    X(std::int32_t, sk_ad_network_controller_measurement_period, 0) \
    X(std::string, iron_source_analytics_app_key, "") \
    X(std::string, mintegral_api_key, "") \
    X(std::string, mintegral_interstitial_placement_id, "") \
    X(std::string, mintegral_rewarded_placement_id, "")

// The list to use when all scalar keys are needed, as both the struct and its reader do. Whoever
// expands it defines X with three parameters first and undefines it afterwards. A type containing
// a comma, such as a map, would be split into two macro arguments and has to be given an alias
// before it can be listed.
#define PLUMORA_APP_CONFIG_SETTINGS(X) PLUMORA_APP_CONFIG_SETTINGS_READ(X) PLUMORA_APP_CONFIG_SETTINGS_CARRIED(X)

namespace Plumora {

/// The "settings" part of the app configuration: ad, analytics, logging and timing switches of the
/// kit. Keys absent from the document keep the defaults below.
struct AppConfigSettings {
    /// Network order per ad type.
    std::vector<AppConfigAdPriorities> ad_priorities;
    /// A/B test definitions; empty when the document has none.
    std::optional<AppConfigABTests> ab_tests;

// Makes a member with its initializer out of an entry: X(double, ga_track_amount, 1.0) becomes
// "double ga_track_amount = 1.0;". This is the only place the default takes effect, as the reader
// ignores that argument and falls back on the member's current value. The key serves as both
// member name and JSON key, so renaming it here also changes which key is looked up in the
// document.
#define PLUMORA_APP_CONFIG_SETTINGS_FIELD(type, key, defaultValue) type key = defaultValue;
    // The members appear in list order after the two nested parts. No semicolon follows because
    // each expanded entry brings its own.
    PLUMORA_APP_CONFIG_SETTINGS(PLUMORA_APP_CONFIG_SETTINGS_FIELD)
#undef PLUMORA_APP_CONFIG_SETTINGS_FIELD
};

/// Reads the keys present in `json`; absent or mistyped keys keep their defaults, unknown keys are ignored.
void from_json(const nlohmann::json& json, AppConfigSettings& settings);

}  // namespace Plumora
