#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/common/Minigame.h"
#include "foundation/sound/SoundItem.h"
#include "items/boxes/IBoxPurchasePopUp.h"
#include "screens/GenericPurchasePopUp.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class EggBox;
class ItemBox;
struct TouchInput;

/// One minigame of a pop-up (this one and the minigame selection window): its button and the lock
/// shown while it is locked. A locked panel cannot be pressed.
struct MinigamePanelUI {
    Minigame minigame = Minigame::Jumper;
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::GameObject> lock;
    /// The lock is showing.
    bool active = false;
    /// Shows the lock and makes the button pressable exactly when the lock is hidden.
    void ActivateMinigameLock(bool locked);
};

/// The earn-currency pop-up: a tap on a locked box or a story marker without a reward unit opens
/// it beside the tapped thing, offering the minigames as the way to earn one. Choosing one loads
/// it with the tapped thing's key, so that the house can come back to it. When a reward unit
/// arrives while it is open, it closes and the tapped thing opens at once.
/// Hidden -> opening -> open -> closing -> hidden; an open request while opening or open closes
/// first and reopens for the new target.
class ItemPurchasePopUp : public GenericPurchasePopUp, public IBoxPurchasePopUp {
public:
    static inline engine::Ref<ItemPurchasePopUp> Instance;
    /// Saved int that unlocks every minigame (the debug console's switch).
    static constexpr const char* MINIGAMES_UNLOCKED = "MINIGAMES_UNLOCKED";

    std::vector<MinigamePanelUI> minigamePanels;
    engine::Ref<engine::RectTransform> gridLayoutGroup;
    SoundItem newDrawingClickSound, openCloseSound;

    std::function<void(bool)> onPurchase;
    engine::Ref<engine::Camera> camera;
    bool isClosingInMotion = false;
    /// A minigame is loading.
    bool transitioning = false;
    engine::Ref<ItemBox> currentItemBox;
    engine::Ref<EggBox> currentEggBox;
    std::string currentStoryKey;
    /// The viewport point of the last opening.
    engine::Vec3 currentPosition;

    /// `position` is a world point (x, y); one of box, egg box or story key names the target.
    void Open(engine::Vec2 position, ItemBox* itemBox, EggBox* eggBox, const std::string& stKey,
              std::function<void(bool)> purchase);
    void OpenForBox(engine::Vec2 position, ItemBox* itemBox, EggBox* eggBox) override {
        Open(position, itemBox, eggBox, "", nullptr);
    }
    /// Closes and reports `onPurchase(false)`.
    void Close() override;
    void OnClickMinigame(int minigameID);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool IsLive() const { return Instance.get() == this; }
    void OpenAt(engine::Vec3 viewport);
    void CloseTween(bool inMotion, std::function<void()> then);
    void Place(engine::Vec3 viewport);
    void OnTouchBegan(TouchInput& touch);
    void OnCurrencyUpdated(const std::string& key, int amount);

    int touchToken_ = 0;
    int currencyToken_ = 0;
    bool closing_ = false;
};

/// The pop-up under the main canvas, hidden until a tap asks for it.
ItemPurchasePopUp* BuildItemPurchasePopUp(engine::Transform* canvas);
