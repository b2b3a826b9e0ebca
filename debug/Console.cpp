/*
 * Builds the console's tabs, each a page object and a button object kept in two lists, and feeds
 * text to its log pages. AddTab and RemoveTab change the lists and then call UpdateSizes, which
 * fits the button grid and the pages to the button count and orientation. A button click goes
 * through ShowCustomTab, which closes the other pages first. Between SubscribeLog and
 * UnsubscribeLog, program log lines arrive in HandleLog and become rows of content_logs.
 * ActionButton keeps its press count in a static, apart from the tabs.
 */
#include "debug/Console.h"

#include <algorithm>
#include <cmath>

#include "debug/ConsoleParts.h"
#include "debug/ContentText.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/format/Culture.h"
#include "engine/format/DateTime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"

namespace Plumora::Utils::Debug::Console {

using engine::GameObject;

namespace {

bool Portrait() { return engine::Screen::height() > engine::Screen::width(); }

}  // namespace

GameObject* Console::AddTab(const std::string& _name, const PageBuilder& _tab) {
    if (!navigation_menu) return nullptr;
    // Pages go beside the button row, not into it, because UpdateSizes takes the row's child count
    // as the number of buttons.
    engine::Transform* pages = navigation_menu->transform()->parent();
    GameObject* page = GameObject::Create("Tab-" + _name, pages);
    consoleparts::Stretch(page, {0, 0}, {1, 1});
    if (_tab) _tab(page);

    engine::Button* button = consoleparts::Button("Button-" + _name, navigation_menu->transform(), _name, {});
    // The click handler holds Refs and tests them, so a click after the console or the page is
    // gone does nothing.
    engine::Ref<Console> self(this);
    engine::Ref<GameObject> shown(page);
    button->onClick.AddListener(button->gameObject(), [self, shown] {
        if (self && shown) self->ShowCustomTab(shown.get());
    });

    custom_tabs.emplace_back(page);
    custom_tabs_buttons.emplace_back(button->gameObject());
    // The page is hidden only after its builder has run; the button follows the current state of
    // the row, so a tab added while the buttons are hidden stays hidden too.
    page->SetActive(false);
    button->gameObject()->SetActive(buttons_enabled);
    UpdateSizes(false);
    return page;
}

void Console::RemoveTab(const std::string& _name) {
    // Removes the first object of that name and tells whether there was one. With duplicate names
    // the later tab stays until the next call.
    auto destroyFirst = [](std::vector<engine::Ref<GameObject>>& list, const std::string& name) {
        auto found = std::find_if(list.begin(), list.end(), [&](const auto& object) { return object && object->name() == name; });
        if (found == list.end()) return false;
        engine::Destroy(found->get());
        list.erase(found);
        return true;
    };
    destroyFirst(custom_tabs, "Tab-" + _name);
    // Passing true makes UpdateSizes leave the button just destroyed out of its child count.
    if (destroyFirst(custom_tabs_buttons, "Button-" + _name)) UpdateSizes(true);
}

GameObject* Console::FindTab(const std::string& _name) const {
    for (const auto& tab : custom_tabs)
        if (tab && tab->name() == "Tab-" + _name) return tab.get();
    return nullptr;
}

// Null is allowed and just closes the open page.
void Console::ShowCustomTab(GameObject* _custom_tab) {
    HideAllTabs();
    if (_custom_tab) _custom_tab->SetActive(true);
}

void Console::HideAllTabs() {
    for (const auto& tab : custom_tabs)
        if (tab) tab->SetActive(false);
}

void Console::ShowHideButtons() {
    buttons_enabled = !buttons_enabled;
    for (const auto& button : custom_tabs_buttons)
        if (button) button->SetActive(buttons_enabled);
    if (!buttons_enabled) HideAllTabs();
}

void Console::UpdateSizes(bool _after_destroying) {
    if (!navigation_menu) return;
    const float width = window ? window->rect().width : static_cast<float>(engine::Screen::width());
    int n = navigation_menu->transform()->childCount() - (_after_destroying ? 1 : 0);
    n = std::max(n, 0);
    const bool portrait = Portrait();
    rows_ = portrait ? (n + 3) / 4 : 1;
    columns_ = portrait ? 4 : n;
    // With no buttons rows_ or columns_ can be 0; the local copies are at least 1 because the cell
    // width divides by both.
    const int rows = std::max(rows_, 1);
    const int columns = std::max(columns_, 1);
    const float left = std::fabs(navigation_menu->offsetMin().x);
    const float right = std::fabs(navigation_menu->offsetMax().x);
    cellSize_ = {(width - left - right - CELL_GAP * static_cast<float>(n) / static_cast<float>(rows)) /
                     static_cast<float>(columns),
                 CELL_HEIGHT};
    if (navigation_menu_layout) {
        navigation_menu_layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
        navigation_menu_layout->SetConstraintCount(rows);
        navigation_menu_layout->SetCellSize(cellSize_);
    }
    // A label wider than its button ("SDK Debugging Logs" beside nine tabs) goes onto two lines.
    for (const auto& button : custom_tabs_buttons)
        if (engine::Text* label = button ? consoleparts::ButtonLabel(button->GetComponent<engine::Button>()) : nullptr) {
            // Wrapping goes off first so that preferredWidth measures the text on one line. The 12
            // is the label's inset of 6 on both sides.
            label->SetWordWrapping(false);
            label->SetWordWrapping(label->preferredWidth() > cellSize_.x - 12);
        }
    for (const auto& tab : custom_tabs) {
        if (!tab) continue;
        auto* rect = tab->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // Each button row beyond the first pushes the page top down by a cell and a gap (40 +
        // 8.6): three rows give -96 - 97.2 = -193.2.
        rect->SetOffsetMax({rect->offsetMax().x, PAGE_TOP - ROW_STEP * static_cast<float>(rows_ - 1)});
        rect->SetOffsetMin({0, PAGE_BOTTOM});
        if (auto* scroll = tab->GetComponentInChildren<engine::ScrollRect>(true)) scroll->SetHorizontal(portrait);
    }
}

void Console::LogVersion(const std::string& text) {
    if (content_versions) content_versions->AddLog(text, 0, -1);
}

void Console::HandleLog(const std::string& logString, const std::string& stackTrace, int type) {
    if (!logsActive || !content_logs) return;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // The message comes first because a collapsed row shows just the text before the first line
    // break.
    std::string text = logString + "\n" + stackTrace + (scene ? scene->name() : std::string()) + "\n" +
                       engine::DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss.fff", engine::Culture::Invariant()) + "\n";
    content_logs->AddLog(text, type, -1);
}

void Console::LogAnswer(const std::string& text) {
    // logsActive is not asked here, so answers appear even while the log is paused.
    if (content_logs) content_logs->AddLog(text, 3, -1);
}

void Console::SubscribeLog() {
    // A token of 0 or more means already subscribed; a second listener would show every log line
    // twice.
    if (logToken_ >= 0) return;
    engine::Ref<Console> self(this);
    logToken_ = platform::Log::AddListener([self](const platform::LogEntry& entry) {
        if (self) self->HandleLog(entry.message, entry.stackTrace, static_cast<int>(entry.type));
    });
}

void Console::UnsubscribeLog() {
    if (logToken_ < 0) return;
    platform::Log::RemoveListener(logToken_);
    logToken_ = -1;
}

engine::Rect ActionButton::ScreenRect() const {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return {};
    auto corners = rect->GetWorldCorners();
    // Taking the smallest and largest coordinates gives an upright bounding box whatever the order
    // of the corners.
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const auto& corner : corners) {
        xMin = std::min(xMin, corner.x);
        xMax = std::max(xMax, corner.x);
        yMin = std::min(yMin, corner.y);
        yMax = std::max(yMax, corner.y);
    }
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

void ActionButton::Update() {
    // Frames without a press leave the count alone. Presses inside, inside, outside, inside give
    // 1, 2, 0, 1.
    if (!engine::Input::primaryPointerPressed()) return;
    if (ScreenRect().Contains(engine::Input::primaryPointerPosition()))
        ++count_;
    else
        count_ = 0;
}

void Input::SetActive(bool active) { gameObject()->SetActive(active); }

}  // namespace Plumora::Utils::Debug::Console
