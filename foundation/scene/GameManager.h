#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/save/SaveDataContainer.h"

/// The player's settings toggles, by their index in the saved container.
enum class Setting { Sounds = 0, Music = 1, Ads = 2 };

/// The program-wide entry point every screen calls to change scene. Also keeps the settings
/// toggles (saved) and, in memory only, the house camera's position across a visit to another
/// scene. Program-lifetime; a second copy destroys its own object. Needs the transition manager
/// to exist when it is created.
class GameManager : public engine::Behaviour {
public:
    /// The live instance.
    static inline engine::Ref<GameManager> Instance;

    /// Object tag other parts of the game use to mark objects that collisions ignore.
    static constexpr const char* TAG_COLLISION_IGNORE = "CollisionIgnore";
    /// Saved key of the settings toggles.
    static constexpr const char* SETTINGS_SAVED_DATA_STRING = "Toggle_Settings";
    /// Saved key shared with the floor items.
    static constexpr const char* FLOOR_ITEMS_DATA_STRING = "FloorItemsData";
    /// Marks "no camera position saved".
    static constexpr engine::Vec3 INVALID_CAMERA_POSITION{0, 0, -255};

    /// One whole number per Setting (1 on, 0 off; default 1), "|"-separated, saved at every change.
    std::unique_ptr<SaveDataContainer<int>> settingsData;
    /// The house camera's position while the player is elsewhere; INVALID_CAMERA_POSITION for none.
    engine::Vec3 savedCameraPosition = INVALID_CAMERA_POSITION;

    /// Changes scene behind the cover transition, remembering the camera position when leaving
    /// "House". False (with a warning while a transition runs) when the change is refused.
    bool ChangeScene(const std::string& sceneName);
    /// Gives the saved camera position once: true and the position, forgetting it; otherwise
    /// false and (0, 0, 0).
    bool GetSavedCameraPosition(engine::Vec3& cameraPosition);
    /// Remembers the main camera's world position (nothing without a main camera).
    void SaveCameraPosition();
    /// Whether the toggle is on (a toggle never stored counts as on).
    bool GetSettingState(Setting setting);
    /// Stores the toggle, saved at once.
    void SetSettingState(Setting setting, bool state);
    /// Fades the main canvas's fade box in (opaque to clear, `fadeIn`) or out (clear to opaque)
    /// at 2 alpha per second of scaled time, then calls `onComplete`.
    engine::Routine Fade(bool fadeIn, std::function<void()> onComplete);
    /// Scene-loaded handler of the transition manager; nothing to do here at present.
    void OnSceneLoaded(const std::string& sceneName);

    void Awake() override;
    /// Applies the stored sound and music toggles and counts the first start of the game.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool IsLive() const { return Instance.get() == this; }
    int sceneLoadedToken_ = 0;
};
