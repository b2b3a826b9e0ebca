#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace Plumora::Utils::Debug {

/// The console page "PlumAds": three capping switches of the maker's ad SDK, its ad filters and
/// target campaign. What it shows is read from the SDK after every action.
class ContentPlumAds : public engine::Behaviour {
public:
    /// The page's template, by the resource name the mediation adapter loads.
    static constexpr const char* TEMPLATE = "Prefabs/DebugConsole_ContentPlumAds";
    static constexpr engine::Color successful_message_color{0, 1, 0, 1};
    static constexpr engine::Color error_message_color{1, 0, 0, 1};

    engine::Ref<engine::Toggle> campaign_capping_toggle;
    engine::Ref<engine::Toggle> creative_capping_toggle;
    engine::Ref<engine::Toggle> game_capping_toggle;
    engine::Ref<engine::InputField> input_ad_filter;
    engine::Ref<engine::Text> ad_filters_list_text;
    engine::Ref<engine::InputField> input_target_campaign;
    engine::Ref<engine::Text> target_campaign_text;
    engine::Ref<engine::Text> action_message;

    void OnToggleCampaignCapping(bool enabled);
    void OnToggleCreativeCapping(bool enabled);
    void OnToggleGameCapping(bool enabled);
    void OnAddFilter();
    void OnRemoveFilter();
    void OnSetTargetCampaign();
    void OnClearTargetCampaign();

    bool ValidateInput(const std::string& input, const std::string& success_message, const std::string& failed_message);
    static void UpdateText(engine::Text* element, const std::vector<std::string>& lines);
    void InitCappingToggleState();

    /// The page's first reads, when it is made (its window may still be hidden).
    void Init();

private:
    void ReadFilters();
    void ReadCampaign();
    void Say(const std::string& text, engine::Color colour);
};

/// Installs the page on the console, looking for one once a second up to `attempts` times; a
/// repeated installation replaces the page.
class ContentPlumAdsInstaller : public engine::Behaviour {
public:
    int attempts = 5;
    float wait = 0;
    /// Starts the search (fire and forget).
    static void AddDebugConsoleTab(int attempts);
    void Update() override;
};

}  // namespace Plumora::Utils::Debug
