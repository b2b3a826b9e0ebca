/*
 * Builds the console page that drives the ad SDK and installs it as a tab. BuildPlumAdsPage
 * creates the widgets, binds their events to a ContentPlumAds and then calls Init, which asks for
 * the current campaign and filters and sets the toggles from the app settings. A filter or
 * campaign button calls PlumAds and then reads the value back, so the labels show what the SDK
 * holds; the capping toggles are only written. ContentPlumAdsInstaller waits for a console to
 * exist, finds the builder by template name and adds the tab.
 */
#include "ads/console/ContentPlumAds.h"

#include <algorithm>
#include <cctype>

#include "ads/plumads/PlumAds.h"
#include "debug/ConsolePages.h"
#include "debug/ConsoleParts.h"
#include "debug/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "kit/config/AppConfig.h"

namespace Plumora::Utils::Debug {

using Ads::PlumAds;
using engine::GameObject;
using namespace consoleparts;

// Needs the widgets and their listeners in place, because the reads fill the labels and the
// toggles report through their listeners.
void ContentPlumAds::Init() {
    ReadCampaign();
    ReadFilters();
    InitCappingToggleState();
}

void ContentPlumAds::OnToggleCampaignCapping(bool enabled) { PlumAds::SetCampaignCappingState(enabled); }
void ContentPlumAds::OnToggleCreativeCapping(bool enabled) { PlumAds::SetCreativeCappingState(enabled); }
void ContentPlumAds::OnToggleGameCapping(bool enabled) { PlumAds::SetGameCappingState(enabled); }

// A missing input field counts as empty text and so ends in the error message. The list is read
// again even after rejected input, which leaves the label current in both cases.
void ContentPlumAds::OnAddFilter() {
    const std::string text = input_ad_filter ? input_ad_filter->text() : std::string();
    if (ValidateInput(text, "Successfully added filter.", "Ad Filter cannot be empty.")) PlumAds::AddFilter(text);
    ReadFilters();
}

void ContentPlumAds::OnRemoveFilter() {
    const std::string text = input_ad_filter ? input_ad_filter->text() : std::string();
    if (ValidateInput(text, "Successfully removed filter.", "Ad Filter cannot be empty.")) PlumAds::RemoveFilter(text);
    ReadFilters();
}

void ContentPlumAds::OnSetTargetCampaign() {
    const std::string text = input_target_campaign ? input_target_campaign->text() : std::string();
    if (ValidateInput(text, "Successfully set the target campaign.", "Ad Campaign cannot be empty."))
        PlumAds::SetTargetAdCampaign(text);
    ReadCampaign();
}

// Does not use the input field, so there is nothing to validate and the message is written
// directly through Say.
void ContentPlumAds::OnClearTargetCampaign() {
    PlumAds::SetTargetAdCampaign("");
    Say("Cleared target ad campaign.", successful_message_color);
    ReadCampaign();
}

// Writes the message for either outcome and returns whether the caller may go on to the SDK. The
// text is only checked, not trimmed: " ab " passes and reaches PlumAds with its spaces.
bool ContentPlumAds::ValidateInput(const std::string& input, const std::string& success_message,
                                   const std::string& failed_message) {
    // all_of is true for an empty range, so empty text counts as blank just like "   ". The
    // unsigned char parameter matters because isspace is undefined for negative char values.
    const bool blank = std::all_of(input.begin(), input.end(), [](unsigned char c) { return std::isspace(c); });
    Say(blank ? failed_message : success_message, blank ? error_message_color : successful_message_color);
    return !blank;
}

// Ends each line with a newline, so {"a", "b"} becomes "a\nb\n"; an empty list clears the label.
void ContentPlumAds::UpdateText(engine::Text* element, const std::vector<std::string>& lines) {
    if (!element) return;
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    element->SetText(text);
}

// Without loaded settings the toggles keep the state they were built with.
void ContentPlumAds::InitCappingToggleState() {
    const auto& settings = AppConfig::settings;
    if (!settings) return;
    // Each toggle hands its value on through its change listener, as the page's bindings do.
    if (campaign_capping_toggle) campaign_capping_toggle->SetIsOn(settings->plum_ads_capping_campaign_capping_enabled);
    if (creative_capping_toggle) creative_capping_toggle->SetIsOn(settings->plum_ads_capping_creative_capping_enabled);
    if (game_capping_toggle) game_capping_toggle->SetIsOn(settings->plum_ads_capping_game_capping_enabled);
}

void ContentPlumAds::ReadFilters() {
    // The answer comes through a callback, so it holds a Ref and tests it: the page may be
    // destroyed before the callback runs.
    engine::Ref<ContentPlumAds> self(this);
    PlumAds::GetFilters([self](std::vector<std::string> filters) {
        if (self) UpdateText(self->ad_filters_list_text.get(), filters);
    });
}

void ContentPlumAds::ReadCampaign() {
    engine::Ref<ContentPlumAds> self(this);
    PlumAds::GetTargetAdCampaign([self](std::string campaign) {
        if (self) UpdateText(self->target_campaign_text.get(), {campaign});
    });
}

void ContentPlumAds::Say(const std::string& text, engine::Color colour) {
    if (!action_message) return;
    action_message->SetColor(colour);
    action_message->SetText(text);
}

namespace {

engine::Toggle* ToggleAt(const char* name, engine::Transform* parent, const std::string& label, engine::Vec2 at,
                         std::function<void(bool)> onChange) {
    GameObject* object = GameObject::Create(name, parent);
    TopLeft(object, at, {260, 34});
    auto* box = object->AddComponent<engine::Image>();
    box->SetColor(kButton);
    box->SetRaycastTarget(true);
    auto* toggle = object->AddComponent<engine::Toggle>();
    GameObject* check = GameObject::Create("Checkmark", object->transform());
    TopLeft(check, {6, -6}, {22, 22});
    auto* mark = check->AddComponent<engine::Image>();
    mark->SetColor({0.3f, 0.9f, 0.4f, 1});
    toggle->SetGraphic(mark);
    engine::Text* text = Label("Label", object->transform(), label, 16, false);
    // The checkmark spans 6 to 28 from the left edge, so the label starts at 36 to stay clear of
    // it.
    text->rectTransform()->SetOffsetMin({36, 2});
    text->SetAlignment(engine::TextAnchor::MiddleLeft);
    toggle->onValueChanged.AddListener(object, std::move(onChange));
    return toggle;
}

void BuildPlumAdsPage(GameObject* page) {
    Panel("Background", page->transform(), kField);
    auto* content = page->AddComponent<ContentPlumAds>();
    engine::Ref<ContentPlumAds> ref(content);
    engine::Transform* at = page->transform();
    // Turns a member function into a click handler. The handler captures the Ref rather than the
    // raw pointer, so a click after the component is gone does nothing.
    auto act = [ref](void (ContentPlumAds::*method)()) {
        return [ref, method] {
            if (ref) (ref.get()->*method)();
        };
    };
    auto toggled = [ref](void (ContentPlumAds::*method)(bool)) {
        return [ref, method](bool on) {
            if (ref) (ref.get()->*method)(on);
        };
    };
    // The page has three columns, starting at x = 8, 300 and 840. Toggles are 34 high and placed
    // 40 apart, which leaves a gap of 6.
    content->campaign_capping_toggle =
        ToggleAt("CampaignCapping", at, "Campaign capping", {8, -8}, toggled(&ContentPlumAds::OnToggleCampaignCapping));
    content->creative_capping_toggle =
        ToggleAt("CreativeCapping", at, "Creative capping", {8, -48}, toggled(&ContentPlumAds::OnToggleCreativeCapping));
    content->game_capping_toggle =
        ToggleAt("GameCapping", at, "Game capping", {8, -88}, toggled(&ContentPlumAds::OnToggleGameCapping));

    content->input_ad_filter = FieldAt("AdFilter", at, {300, -8});
    auto button = [&](const char* name, const char* label, engine::Vec2 position, std::function<void()> click) {
        engine::Button* made = Button(name, at, label, std::move(click));
        TopLeft(made->gameObject(), position, {120, 34});
    };
    button("AddFilter", "Add filter", {568, -8}, act(&ContentPlumAds::OnAddFilter));
    button("RemoveFilter", "Remove filter", {696, -8}, act(&ContentPlumAds::OnRemoveFilter));
    LabelAt("FiltersTitle", at, "Ad filters:", {300, -48}, {260, 26});
    content->ad_filters_list_text = LabelAt("Filters", at, "", {300, -74}, {260, 200});

    content->input_target_campaign = FieldAt("TargetCampaign", at, {840, -8});
    button("SetCampaign", "Set campaign", {840, -48}, act(&ContentPlumAds::OnSetTargetCampaign));
    button("ClearCampaign", "Clear campaign", {968, -48}, act(&ContentPlumAds::OnClearTargetCampaign));
    LabelAt("CampaignTitle", at, "Target campaign:", {840, -88}, {260, 26});
    content->target_campaign_text = LabelAt("Campaign", at, "", {840, -114}, {260, 60});
    content->action_message = LabelAt("ActionMessage", at, "", {8, -140}, {280, 60});
    content->Init();
}

// Registration happens during static initialisation, so the installer can find the builder by name
// without referring to this function.
const bool templateRegistered = Console::ConsolePageBuilders::Register(ContentPlumAds::TEMPLATE, BuildPlumAdsPage);

}  // namespace

void ContentPlumAdsInstaller::AddDebugConsoleTab(int attempts) {
    if (attempts <= 0) return;
    GameObject* object = GameObject::Create("PlumAdsConsoleTab");
    // The console may appear only after a scene change, so the searching object has to outlive the
    // current scene.
    engine::KeepAcrossScenes(object);
    object->AddComponent<ContentPlumAdsInstaller>()->attempts = attempts;
}

// The wait starts at 0, so the first look comes on the first update. With attempts = 2, a miss
// leaves 1 and waits a second, and a second miss destroys the object. Unscaled time keeps the
// search going while game time is paused.
void ContentPlumAdsInstaller::Update() {
    if (wait > 0) {
        wait -= engine::Time::unscaledDeltaTime();
        if (wait > 0) return;
    }
    if (!Console::DebugConsole::instance) {
        // Five looks a second apart, then it gives up silently.
        if (--attempts <= 0) engine::Destroy(gameObject());
        else wait = 1;
        return;
    }
    if (Console::PageBuilder page = Console::ConsolePageBuilders::Find(ContentPlumAds::TEMPLATE)) {
        // Removing comes before adding, so an earlier tab of the same name is replaced instead of
        // standing beside the new one.
        Console::DebugConsole::RemoveTab("PlumAds");
        Console::DebugConsole::AddTab("PlumAds", page);
    }
    // The installer is finished once a console was found, even when no builder was registered and
    // no tab was added.
    engine::Destroy(gameObject());
}

}  // namespace Plumora::Utils::Debug
