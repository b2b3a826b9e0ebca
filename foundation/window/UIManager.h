#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "foundation/save/SaveDataContainer.h"

class UserInterfaceBase;

namespace engine {
class Scene;
}

/// The program-wide window registry: knows the active window, closes the previous one when
/// another opens, brings the new one to the front, and keeps world touches off while a window
/// is open (unless a story time plays, when touches are story time's business). Kept across
/// scenes; a second copy removes its component.
class UIManager : public engine::Behaviour {
public:
    /// Buttons whose first-time animation is remembered; the values index buttonFirstAnimations.
    enum class Button { MinigamesButton = 0 };

    /// The live registry.
    static inline engine::Ref<UIManager> Instance;
    static constexpr const char* BUTTON_FIRST_ANIM_SAVED_DATA_STRING = "Button_First_Animation";

    /// Element i is 1 once the first-time animation of button i has been shown; saved at every change.
    std::unique_ptr<SaveDataContainer<int>> buttonFirstAnimations;

    /// Makes `window` (none: no window) the active one. A window opened over another is drawn in
    /// front and the other is closed. With `changeTouchValue`, and no story playing, world
    /// touches are on exactly when no window is active (switching off cancels the touches).
    void SetActiveWindow(UserInterfaceBase* window, bool changeTouchValue);
    /// Registers a picker above the active window without closing it (as the active window when
    /// there is none).
    void SetActiveDrawingWindow(UserInterfaceBase* window, bool changeTouchValue);
    /// SetActiveWindow(none, true).
    void RemoveActiveWindow();
    /// Opens (or closes) the minigame selection window; logged and nothing when none answers.
    void OpenMinigameWindow();
    /// Forgets the active window; windows and touches are left as they are.
    void RemoveActiveWindowWithoutClose();
    /// Forgets the drawing window, and the active window too when it is the same window.
    void RemoveActiveDrawingWindowWithoutClose();
    /// The active window, or nullptr.
    UserInterfaceBase* GetActiveWindow() const { return activeWindow_.get(); }
    /// The drawing window, or nullptr.
    UserInterfaceBase* GetActiveDrawingWindow() const { return activeDrawingWindow_.get(); }

    /// Stores 1 (or 0) at the button's index, saved at once.
    void SetButtonFirstAnimationCompleted(Button button, bool animPlayed);
    /// Whether the button's element is not 0 (false for a button never stored).
    bool GetButtonFirstAnimationCompleted(Button button);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);
    static void ApplyTouchRule(UserInterfaceBase* window, bool changeTouchValue);
    bool IsLive() const { return Instance.get() == this; }

    engine::Ref<UserInterfaceBase> activeWindow_;
    engine::Ref<UserInterfaceBase> activeDrawingWindow_;
    int sceneChangedToken_ = 0;
};
