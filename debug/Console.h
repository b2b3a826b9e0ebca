#pragma once
#include <string>
#include <vector>

#include "debug/ConsolePages.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace Plumora::Utils::Debug::Console {

class ContentSavedData;
class ContentSDKDebugging;
class ContentText;

/// The console's window: a row of tab buttons over one page per tab. Pages are made beside the
/// button row (children of its parent) and laid out for the number of buttons and the orientation.
class Console : public engine::Behaviour {
public:
    /// Height of a tab button and the steps of the layout, in canvas units.
    static constexpr float CELL_HEIGHT = 40;
    static constexpr float CELL_GAP = 8.6f;
    static constexpr float PAGE_TOP = -96;
    static constexpr float ROW_STEP = 48.6f;
    static constexpr float PAGE_BOTTOM = 50;

    engine::Ref<engine::RectTransform> navigation_menu;
    engine::Ref<engine::GridLayoutGroup> navigation_menu_layout;
    /// The window's rectangle, whose width the buttons share.
    engine::Ref<engine::RectTransform> window;

    engine::Ref<ContentText> content_versions;
    engine::Ref<ContentText> content_logs;
    engine::Ref<ContentText> content_sdk_debugging_logs;
    engine::Ref<ContentSDKDebugging> content_sdk_debugging;
    engine::Ref<ContentSavedData> content_saved_data;

    std::vector<engine::Ref<engine::GameObject>> custom_tabs;
    std::vector<engine::Ref<engine::GameObject>> custom_tabs_buttons;

    /// Log capture on; the Logs page's pause button flips it.
    bool logsActive = true;
    /// The tab buttons are shown.
    bool buttons_enabled = false;

    /// Makes the page "Tab-<name>" (filled by `_tab`) and its button "Button-<name>"; returns the page.
    engine::GameObject* AddTab(const std::string& _name, const PageBuilder& _tab);
    void RemoveTab(const std::string& _name);
    /// The page "Tab-<name>", or nullptr.
    engine::GameObject* FindTab(const std::string& _name) const;
    void ShowCustomTab(engine::GameObject* _custom_tab);
    void HideAllTabs();
    void ShowHideButtons();
    void UpdateSizes(bool _after_destroying);

    /// A row of the "Versions" page.
    void LogVersion(const std::string& text);
    /// A row of the "Logs" page for a line of the program log (nothing while paused).
    void HandleLog(const std::string& logString, const std::string& stackTrace, int type);
    /// A console answer on the "Logs" page.
    void LogAnswer(const std::string& text);

    /// The layout last made: rows and columns of buttons and the cell size.
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    engine::Vec2 cellSize() const { return cellSize_; }

    /// Starts and stops taking the program log (the console controller does, while it is enabled).
    void SubscribeLog();
    void UnsubscribeLog();
    void OnDestroy() override { UnsubscribeLog(); }

private:
    int logToken_ = -1;
    int rows_ = 1;
    int columns_ = 0;
    engine::Vec2 cellSize_;
};

/// The hidden button: counts presses of the primary pointer in a row inside its rectangle; a
/// press anywhere else starts the count over.
class ActionButton : public engine::Behaviour {
public:
    static int actions_couted() { return count_; }
    static void Reset() { count_ = 0; }
    /// The screen rectangle, in pixels from the bottom-left corner.
    engine::Rect ScreenRect() const;

    void Start() override { Reset(); }
    void Update() override;

private:
    static inline int count_ = 0;
};

/// Holder of the text field object.
class Input : public engine::Behaviour {
public:
    void SetActive(bool active);
};

/// Raises EnabledEvent when its object becomes enabled and DisabledEvent when it becomes disabled.
class EventTrigger : public engine::Behaviour {
public:
    engine::Event<> EnabledEvent;
    engine::Event<> DisabledEvent;
    void OnEnable() override { EnabledEvent.Invoke(); }
    void OnDisable() override { DisabledEvent.Invoke(); }
};

}  // namespace Plumora::Utils::Debug::Console
